// Card rectangles in the device pixels in which a tile cache works.

#pragma once

#include "engine/drawing/coordinates.h"
#include "engine/objects/stack/stack.h"

// For a sprite, whose pixels count from its own top left corner.
inline VxGAffineTransform VxStackGetSpriteTransform(const VxStack& stack)
{
    VxGAffineTransform transform = stack.getDeviceTransform();
    transform.tx = transform.ty = 0;
    return transform;
}

inline VxGIntegerRectangle VxStackRectToDevice(const VxStack& stack, const VxRectangle& rect)
{
    return VxRectangleGetTransformedBounds(rect, stack.getDeviceTransform());
}

inline VxGIntegerRectangle VxStackSpriteRectToDevice(const VxStack& stack, const VxRectangle& rect)
{
    return VxRectangleGetTransformedBounds(rect, VxStackGetSpriteTransform(stack));
}
