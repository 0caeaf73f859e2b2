#include "engine/drawing/redraw.h"

#include "engine/kernel/deferred_actions.h"
#include "engine/objects/stack/stack.h"
#include "engine/objects/stack/stack_list.h"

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
    // TODO(#15): play the queued visual effects on the default stack.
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
        stack.dirtyAll();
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
