// Makes the engine's mouse events out of raw positions and buttons: entering and leaving, counted clicks, the start of
// a drag. While a button is down, everything goes to the window in which it was pressed.
//
// Buttons are 0 left, 1 middle, 2 right. Points are on the screen.

#pragma once

#include "engine/core/util/geometry.h"

class VxPlatformWindow;
struct VxPointerState;

void VxPlatformHandleMouseMove(VxPoint point);
void VxPlatformHandleMousePress(uint32_t button, bool isDown);
// In notches, whose fractions add up.
void VxPlatformHandleMouseScroll(double horizontal, double vertical);
// With the engine's modifier bits.
void VxPlatformHandleModifiersChanged(uint16_t modifiers);
// Starts afresh when a button that counts as held is up: its release was flushed, or went to another program.
void VxPlatformHandleLostReleases(const VxPointerState& pointer);

// Keeps the mouse with the window that it is in, until the next click has ended.
void VxPlatformGrabPointer(VxPlatformWindow& window);
void VxPlatformUngrabPointer();
// Releases the held button as if outside the window, and leaves that window.
void VxPlatformCancelMouseTracking();

// While it lives, a drag that the engine started has the mouse, as a system's own drag loop would: the pointer's moves
// and buttons are the drag's, even those that the window system sent before the drag took hold of the pointer. Once
// the drag is over, the mouse is looked for where it is.
class VxPlatformMouseHeldByDrag {
public:
    VxPlatformMouseHeldByDrag();
    ~VxPlatformMouseHeldByDrag();
    VxPlatformMouseHeldByDrag(const VxPlatformMouseHeldByDrag&) = delete;
    VxPlatformMouseHeldByDrag& operator=(const VxPlatformMouseHeldByDrag&) = delete;
};

// Both take effect before the next event. The first repeats the last move; the second, for after a loop of the system's
// own, silently releases the buttons and looks where the mouse is.
void VxPlatformSyncMousePosition();
void VxPlatformPostMouseSync();
// Answers whether either was asked for.
bool VxPlatformHandleMouseSync();

bool VxPlatformLastClickWasDouble();

// Shows the window's cursor, if the mouse is in it.
void VxPlatformUpdateCursor(VxPlatformWindow& window);
void VxPlatformSuspendCursorUpdates();
void VxPlatformResumeCursorUpdates();
void VxPlatformCursorHideUntilMouseMoves();

// Forgets everything, without telling the engine.
void VxPlatformResetMouseTracking();
