// The counted objects of the desktop and their owning forms. A plain pointer to one is borrowed.

#pragma once

#include "graphics/handles.h"

class VxPlatformCursor;
class VxPlatformWindow;

// All of these accept null.
VxPlatformCursor* VxPlatformCursorRetain(VxPlatformCursor* cursor);
void VxPlatformCursorRelease(VxPlatformCursor* cursor);
VxPlatformWindow* VxPlatformRetainWindow(VxPlatformWindow* window);
void VxPlatformReleaseWindow(VxPlatformWindow* window);

using VxOwnedCursor = VxGOwned<VxPlatformCursor*, VxPlatformCursorRetain, VxPlatformCursorRelease>;
using VxOwnedWindow = VxGOwned<VxPlatformWindow*, VxPlatformRetainWindow, VxPlatformReleaseWindow>;
