// Bringing the windows of the stacks up to date, once drawing/redraw.h says that the screen is dirty and unlocked.

#pragma once

// The last unlock plays the visual effects that are waiting.
void VxRedrawUnlockScreenAndPlayEffect();
void VxRedrawDirtyAllStacks();
// Paints every window that has something to paint, from the back to the front.
void VxRedrawUpdateScreen();
