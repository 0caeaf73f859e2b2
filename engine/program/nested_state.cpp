// Setting a running handler's state aside for a nested run, and putting it back (core/defined_above/nested_state.h).
// The switches are engine_state.h's; releasing them reaches the cursor, the screen lock, the menus and the selection,
// which is why this lives up here.

#include "engine/core/defined_above/nested_state.h"

#include "engine/core/defined_above/screen_device.h"
#include "engine/core/engine_state.h"
#include "engine/core/error_list.h"
#include "engine/drawing/redraw.h"
#include "engine/exec/pasteboard.h"
#include "engine/objects/card.h"
#include "engine/objects/cursor.h"
#include "engine/objects/editing/selection_list.h"

#include <utility>

namespace {

void releaseCursor()
{
    if (!Vxbusycursor && !Vxcursor)
        return;
    if (!Vxlockcursor)
        Vxcursor = nullptr;
    Vxbusycursor = false;
    VxCursorRefresh(nullptr, true);
}

void releaseInterface()
{
    releaseCursor();
    VxRedrawForceUnlockScreen();
    if (std::exchange(Vxlockmenus, false))
        Vxscreen->updateMenubar();
    if (std::exchange(Vxselectionneedsredraw, false))
        Vxselected.redraw();
}

} // namespace

void VxUtilStateReset(bool full)
{
    if (full)
        releaseInterface();

    Vxerrorlock = 0;
    Vxlockrecent = false;
    Vxlockmessages = false;
    Vxlockerrors = false;
    Vxscreen->setLockMoves(false);
    Vxerrorlockobject.reset();
    Vxinterrupt = false;
    Vxdragspeed = 0;
    Vxdynamiccard.reset();
    Vxdynamicpath = false;
    Vxexittop = false;
    VxPasteboardReleaseScriptLocks();
}

void VxUtilStateSave(VxSavedState& state)
{
    state.screenLock = VxRedrawSaveLockScreen();
    state.errorLock = Vxerrorlock;
    state.busyCursor = std::exchange(Vxbusycursor, false);
    state.lockErrors = Vxlockerrors;
    state.lockMessages = Vxlockmessages;
    state.lockMoves = Vxscreen->getLockMoves();
    state.lockRecent = Vxlockrecent;
    state.interrupt = Vxinterrupt;
    state.exitToTop = Vxexittop;
    state.dragSpeed = Vxdragspeed;
    state.dynamicCard = Vxdynamiccard;
    state.errorObject = Vxerrorobject;
    state.errorLockObject = Vxerrorlockobject;
}

void VxUtilStateRestore(const VxSavedState& state)
{
    VxRedrawRestoreLockScreen(state.screenLock);
    Vxerrorlock = state.errorLock;
    Vxbusycursor = state.busyCursor;
    Vxlockerrors = state.lockErrors;
    Vxlockmessages = state.lockMessages;
    Vxscreen->setLockMoves(state.lockMoves);
    Vxlockrecent = state.lockRecent;
    Vxinterrupt = state.interrupt;
    Vxexittop = state.exitToTop;
    Vxdragspeed = state.dragSpeed;
    Vxdynamiccard = state.dynamicCard;
    Vxerrorobject = state.errorObject;
    Vxerrorlockobject = state.errorLockObject;
}
