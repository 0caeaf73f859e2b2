// When windows are brought up to date. Changes only mark what is dirty; painting waits until no handler is in the
// middle of a statement and the screen is not locked.

#pragma once

#include <cstdint>

// Locks nest, and their count wraps at 16 bits.
void VxRedrawLockScreen();
void VxRedrawUnlockScreen();
// The last unlock plays the visual effects that are waiting.
void VxRedrawUnlockScreenAndPlayEffect();
void VxRedrawForceUnlockScreen();
bool VxRedrawIsScreenLocked();
uint16_t VxRedrawSaveLockScreen();
void VxRedrawRestoreLockScreen(uint16_t count);

// Some window has something to paint.
void VxRedrawDirtyScreen();
void VxRedrawDirtyAllStacks();
void VxRedrawUpdateScreen();

class VxScreenLock {
public:
    VxScreenLock() { VxRedrawLockScreen(); }
    ~VxScreenLock() { VxRedrawUnlockScreen(); }
    VxScreenLock(const VxScreenLock&) = delete;
    VxScreenLock& operator=(const VxScreenLock&) = delete;
};
