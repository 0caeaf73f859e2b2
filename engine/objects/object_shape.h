// The outline that an object reports when scripts ask whether it intersects another.

#pragma once

#include "engine/core/util/geometry.h"

struct VxImageBitmap;

enum class VxShapeKind : uint8_t {
    Nothing = 0,
    Rectangle = 1,
    Mask = 2,
    Drawn = 3, // Only drawing the object tells where its pixels are.
};

struct VxObjectShape {
    VxShapeKind kind = VxShapeKind::Nothing;
    VxRectangle rect{};  // Nothing lies outside this.
    VxRectangle solid{}; // For a rectangle.
    // For a mask, which is borrowed until the shape is released.
    const VxImageBitmap* mask = nullptr;
    VxPoint maskOrigin{};
    float maskScale = 1; // Pixels to an engine unit. 0 counts as 1.
};
