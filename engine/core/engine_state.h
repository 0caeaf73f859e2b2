// The switches that steer running handlers.
//
// The locks last only until control returns to the run loop, which resets them. A nested loop (a pending message, a
// modal window, the debugger) sets the outer handler's state aside and starts afresh (defined_above/nested_state.h).

#pragma once

#include "engine/core/defined_above/object_handle.h"
#include "engine/core/owned_state.h"
#include "engine/core/run_state.h"

#include <cstdint>

class VxCard;

// The engine owns this for the whole run; the engine's names of the single switches are references into it.
struct VxEngineState {
    bool noUi = false; // Written by the command line and read by the thread that takes signals, through atomic_ref.
    bool quit = false; // Never cleared once set.
    int32_t exitCode = 0;

    // The running script is to stop with an error. Cleared by the run loop.
    bool abortScript = false;
    // The abort key was pressed while aborting was not allowed.
    bool interrupt = false;
    bool allowInterrupts = true;

    bool lockMessages = false;
    bool lockRecent = false;
    bool lockMenus = false;
    bool lockErrors = false;
    VxObjectHandle errorLockObject; // The object whose handler locked error dialogs.
    VxObjectHandle errorObject;     // The object in whose handler the last error happened.

    // The card that joins the message path while dynamic paths are in effect.
    VxHandleOf<VxCard> dynamicCard;

    uint16_t dragSpeed = 0;
    bool selectionNeedsRedraw = false;
    uint32_t clipboardLocks = 0;

    // The bits of the categories that secure mode refuses (core/secure_mode.h).
    uint32_t secureMode = 0;
};

// Defined once (engine_state.cpp), so that only one file registers the handles' destructor.
extern VxEngineState Vxengine;
VX_OWNS_STATE(VxEngineState, Vxengine)

inline constexpr bool& Vxnoui = Vxengine.noUi;
inline constexpr bool& Vxquit = Vxengine.quit;
inline constexpr int32_t& Vxexitcode = Vxengine.exitCode;
inline constexpr bool& Vxabortscript = Vxengine.abortScript;
inline constexpr bool& Vxinterrupt = Vxengine.interrupt;
inline constexpr bool& Vxallowinterrupts = Vxengine.allowInterrupts;
inline constexpr bool& Vxlockmessages = Vxengine.lockMessages;
inline constexpr bool& Vxlockrecent = Vxengine.lockRecent;
inline constexpr bool& Vxlockmenus = Vxengine.lockMenus;
inline constexpr bool& Vxlockerrors = Vxengine.lockErrors;
inline constexpr VxObjectHandle& Vxerrorlockobject = Vxengine.errorLockObject;
inline constexpr VxObjectHandle& Vxerrorobject = Vxengine.errorObject;
inline constexpr VxHandleOf<VxCard>& Vxdynamiccard = Vxengine.dynamicCard;
inline constexpr bool& Vxdynamicpath = Vxpathflags.dynamicPath;
inline constexpr uint16_t& Vxdragspeed = Vxengine.dragSpeed;
inline constexpr bool& Vxselectionneedsredraw = Vxengine.selectionNeedsRedraw;
inline constexpr uint32_t& Vxclipboardlocks = Vxengine.clipboardLocks;
inline constexpr uint32_t& Vxsecuremode = Vxengine.secureMode;
