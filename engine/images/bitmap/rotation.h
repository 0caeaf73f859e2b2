// Turning the pixels of a bitmap. Angles are degrees, counter-clockwise on the screen.

#pragma once

#include "engine/images/bitmap/bitmap.h"

// Exact at multiples of a right angle.
struct VxImageRotation {
    explicit VxImageRotation(int32_t degrees);

    // The sides of the box around a turned rectangle, rounded up.
    uint32_t boxWidth(uint32_t width, uint32_t height) const;
    uint32_t boxHeight(uint32_t width, uint32_t height) const { return boxWidth(height, width); }

    double sine;
    double cosine;
};

// Of premultiplied pixels, by 0 to 359 degrees. The result is as large as it needs to be, and clear around the picture.
[[nodiscard]] bool VxImageBitmapRotate(const VxImageBitmap& bitmap, int32_t degrees, bool filtered,
                                       VxImageBitmap& rotated);

// The smallest rectangle around the pixels that are not clear.
VxRectangle VxImageBitmapGetOpaqueBounds(const VxImageBitmap& bitmap);
