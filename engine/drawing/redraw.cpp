#include "engine/drawing/redraw.h"

#include "engine/kernel/deferred_actions.h"

namespace {

uint16_t lockCount = 0;
bool screenIsDirty = false;

void requestUpdateIfDue()
{
    if (screenIsDirty && lockCount == 0)
        VxUtilRequestDeferredActions(kVxDeferredRedraw);
}

} // namespace

void VxRedrawLockScreen()
{
    if (lockCount != UINT16_MAX)
        ++lockCount;
}

void VxRedrawUnlockScreen()
{
    if (lockCount != 0)
        VxRedrawSetLockCount(lockCount - 1);
}

bool VxRedrawIsScreenLocked()
{
    return lockCount != 0;
}

uint16_t VxRedrawGetLockCount()
{
    return lockCount;
}

void VxRedrawSetLockCount(uint16_t count)
{
    lockCount = count;
    requestUpdateIfDue();
}

void VxRedrawDirtyScreen()
{
    screenIsDirty = true;
    requestUpdateIfDue();
}

void VxRedrawUpdateScreen()
{
    if (lockCount != 0)
        return;
    screenIsDirty = false;
    // TODO(#6): let each open stack apply its changes to its window.
}
