/*
 * Holds one lock count and one dirty flag for the whole program, and asks for the deferred redraw
 * only while the flag is set and the count is zero. Each change of the count but the quiet release
 * ends in that test, so the last unlock lets a waiting redraw through.
 */
#include "engine/drawing/redraw.h"

#include "engine/core/defined_above/deferred_actions.h"

namespace {

uint16_t lockCount = 0;
bool screenIsDirty = false;

} // namespace

void VxRedrawLockScreen()
{
    VxRedrawRestoreLockScreen(static_cast<uint16_t>(lockCount + 1));
}

void VxRedrawUnlockScreen()
{
    // Without this test an unmatched unlock would wrap 0 to 65535 and leave the screen locked.
    if (lockCount != 0)
        VxRedrawRestoreLockScreen(lockCount - 1);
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
    VxRedrawRequestUpdate();
}

void VxRedrawDirtyScreen()
{
    screenIsDirty = true;
    VxRedrawRequestUpdate();
}

bool VxRedrawReleaseLastLock()
{
    return lockCount != 0 && --lockCount == 0;
}

bool VxRedrawIsScreenDirty()
{
    return screenIsDirty;
}

void VxRedrawMarkScreenClean()
{
    screenIsDirty = false;
}

void VxRedrawRequestUpdate()
{
    if (screenIsDirty && lockCount == 0)
        VxUtilRequestDeferredActions(kVxDeferredRedraw);
}
