// What the window system can make of an image: a cursor, or the shape of a window.

#pragma once

#include <memory>

class VxImage;
class VxPlatformCursor;
class VxPlatformWindowMask;

// Reduced to the size and colours that cursors can have. Null without pixels or without a user interface. The caller
// gives it back to the screen device.
VxPlatformCursor* VxImageCreateCursor(VxImage& image);

// The cursor for the cursor or the defaultCursor property, which lasts until the next one for that property is made.
VxPlatformCursor* VxImageSetCustomCursor(VxImage& image, bool isDefault);

// Puts a cursor into a slot that owns it. Whichever of the two properties had the old one gets the new.
void VxCursorReplace(VxPlatformCursor*& slot, VxPlatformCursor* cursor);

// The image's alpha, with so many pixels to an engine unit. Null without pixels.
std::shared_ptr<VxPlatformWindowMask> VxImageCreateWindowMask(VxImage& image, float scale);
