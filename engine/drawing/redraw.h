// When windows are brought up to date. Changes only mark what is dirty; painting waits until no handler is in the
// middle of a statement and the screen is not locked. The stacks' windows are painted by
// objects/stack/screen_updates.h.

#pragma once

#include <cstdint>

// Locks nest, and their count wraps at 16 bits.
void VxRedrawLockScreen();
void VxRedrawUnlockScreen();
void VxRedrawForceUnlockScreen();
bool VxRedrawIsScreenLocked();
uint16_t VxRedrawSaveLockScreen();
void VxRedrawRestoreLockScreen(uint16_t count);
// Takes one lock away without asking for an update. True when that was the last one.
bool VxRedrawReleaseLastLock();

// Some window has something to paint.
void VxRedrawDirtyScreen();
bool VxRedrawIsScreenDirty();
void VxRedrawMarkScreenClean();
// Asks for an update between statements, when something is dirty and the screen is not locked.
void VxRedrawRequestUpdate();

class VxScreenLock {
public:
    VxScreenLock() { VxRedrawLockScreen(); }
    ~VxScreenLock() { VxRedrawUnlockScreen(); }
    VxScreenLock(const VxScreenLock&) = delete;
    VxScreenLock& operator=(const VxScreenLock&) = delete;
};
