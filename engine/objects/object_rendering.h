// Drawing one object, open or not, into a bitmap of its own.

#pragma once

#include "engine/images/bitmap/bitmap.h"
#include "graphics/geometry.h"

class VxBitmapEffects;
class VxObject;

struct VxRenderingOptions {
    VxGSize size;                // In pixels. The area is stretched to this.
    uint8_t opacity = UINT8_MAX; // For a control, like the effects.
    const VxBitmapEffects* effects = nullptr;
};

// Premultiplied pixels, or none when the bitmap cannot be made. Only cards and controls have anything to draw.
VxImageBitmap VxObjectRender(VxObject& object, const VxRectangle& area, const VxRenderingOptions& options);
