// When windows are brought up to date. Changes only mark what is dirty; painting waits until no handler is in the
// middle of a statement and the screen is not locked.

#pragma once

#include <cstdint>

// Locks nest.
void VxRedrawLockScreen();
void VxRedrawUnlockScreen();
bool VxRedrawIsScreenLocked();
uint16_t VxRedrawGetLockCount();
void VxRedrawSetLockCount(uint16_t count);

// Some window has something to paint.
void VxRedrawDirtyScreen();
void VxRedrawUpdateScreen();

class VxScreenLock {
public:
    VxScreenLock() { VxRedrawLockScreen(); }
    ~VxScreenLock() { VxRedrawUnlockScreen(); }
    VxScreenLock(const VxScreenLock&) = delete;
    VxScreenLock& operator=(const VxScreenLock&) = delete;
};
