#include "engine/drawing/redraw.h"

#include "engine/core/deferred_actions.h"
#include "engine/media/visual_effects.h"
#include "engine/objects/card.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/stack/stack.h"
#include "engine/objects/stack/stack_list.h"

#include <utility>

namespace {

uint16_t lockCount = 0;
bool screenIsDirty = false;

void requestUpdateIfDue()
{
    if (screenIsDirty && lockCount == 0)
        VxUtilRequestDeferredActions(kVxDeferredRedraw);
}

// Stops at the first false.
template<typename Visitor>
bool visitStacksBackToFront(Visitor visit)
{
    const std::vector<VxHandleOf<VxStack>> stacks = Vxstacks.snapshot();
    for (auto stack = stacks.rbegin(); stack != stacks.rend(); ++stack) {
        if (*stack && !visit(*stack->get()))
            return false;
    }
    return true;
}

} // namespace

void VxRedrawLockScreen()
{
    VxRedrawRestoreLockScreen(static_cast<uint16_t>(lockCount + 1));
}

void VxRedrawUnlockScreen()
{
    if (lockCount != 0)
        VxRedrawRestoreLockScreen(lockCount - 1);
}

void VxRedrawUnlockScreenAndPlayEffect()
{
    if (lockCount == 0 || --lockCount != 0)
        return;
    // The area that "lock screen for visual effect" named serves once; without one the effect covers the card.
    const VxRectangle area = std::exchange(Vxeffectrect, {});
    if (VxVisualEffectsAreQueued() && Vxdefaultstack != nullptr)
        VxStackPlayVisualEffects(*Vxdefaultstack, area.width != 0 && area.height != 0
                                                      ? area
                                                      : Vxdefaultstack->ensureCurrentCard().getRect());
    requestUpdateIfDue();
}

void VxRedrawForceUnlockScreen()
{
    VxRedrawRestoreLockScreen(0);
}

bool VxRedrawIsScreenLocked()
{
    return lockCount != 0;
}

uint16_t VxRedrawSaveLockScreen()
{
    return lockCount;
}

void VxRedrawRestoreLockScreen(uint16_t count)
{
    lockCount = count;
    requestUpdateIfDue();
}

void VxRedrawDirtyScreen()
{
    screenIsDirty = true;
    requestUpdateIfDue();
}

void VxRedrawDirtyAllStacks()
{
    visitStacksBackToFront([](VxStack& stack) {
        stack.redrawAll();
        return true;
    });
}

void VxRedrawUpdateScreen()
{
    if (lockCount != 0 || !screenIsDirty)
        return;

    // Rebuilding a window runs handlers, which may change any stack, so the walk then starts afresh.
    const bool finished = visitStacksBackToFront([](VxStack& stack) {
        if (stack.rebuildWindowIfNeeded())
            return false;
        stack.applyUpdates();
        return true;
    });
    if (finished) {
        screenIsDirty = false;
    } else {
        requestUpdateIfDue();
        VxUtilRunDeferredActions(kVxDeferredRedraw);
    }
}
