// The switches that steer running handlers.
//
// The locks last only until control returns to the run loop, which resets them. A nested loop (a pending message, a
// modal window, the debugger) sets the outer handler's state aside with a VxNestedState and starts afresh.

#pragma once

#include "engine/core/object_handle.h"
#include "engine/core/run_state.h"

#include <cstdint>

class VxCard;

extern bool Vxnoui;
extern bool Vxquit; // Never cleared once set.
extern int32_t Vxexitcode;

// The running script is to stop with an error. Cleared by the run loop.
extern bool Vxabortscript;
// The abort key was pressed while aborting was not allowed.
extern bool Vxinterrupt;
extern bool Vxallowinterrupts;

extern bool Vxlockmessages;
extern bool Vxlockrecent;
extern bool Vxlockmenus;
extern bool Vxlockerrors;
extern VxObjectHandle Vxerrorlockobject; // The object whose handler locked error dialogs.
extern VxObjectHandle Vxerrorobject;     // The object in whose handler the last error happened.

// The card that joins the message path while dynamic paths are in effect.
extern VxHandleOf<VxCard> Vxdynamiccard;
inline constexpr bool& Vxdynamicpath = Vxpathflags.dynamicPath;

extern uint16_t Vxdragspeed;
extern bool Vxselectionneedsredraw;
extern uint32_t Vxclipboardlocks;

struct VxSavedState {
    uint16_t screenLock = 0;
    int32_t errorLock = 0;
    bool busyCursor = false;
    bool lockErrors = false;
    bool lockMessages = false;
    bool lockMoves = false;
    bool lockRecent = false;
    bool interrupt = false;
    bool exitToTop = false;
    uint16_t dragSpeed = 0;
    VxHandleOf<VxCard> dynamicCard;
    VxObjectHandle errorObject;
    VxObjectHandle errorLockObject;
};

// A full reset also releases the cursor, the screen lock and the menus, and redraws the selection. These three are
// program/nested_state.cpp's.
void VxUtilStateReset(bool full);
// Saving also clears the busy cursor.
void VxUtilStateSave(VxSavedState& state);
void VxUtilStateRestore(const VxSavedState& state);

// Gives a nested run a fresh state and puts the outer one back afterwards.
class VxNestedState {
public:
    explicit VxNestedState(bool fullReset)
    {
        VxUtilStateSave(m_outer);
        VxUtilStateReset(fullReset);
    }
    ~VxNestedState() { VxUtilStateRestore(m_outer); }
    VxNestedState(const VxNestedState&) = delete;
    VxNestedState& operator=(const VxNestedState&) = delete;

private:
    VxSavedState m_outer;
};
