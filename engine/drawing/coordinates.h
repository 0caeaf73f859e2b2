// Between the engine's 16-bit geometry and the graphics library's. The way back clamps.

#pragma once

#include "engine/core/util/geometry.h"
#include "graphics/geometry.h"

#include <algorithm>

// A float holds every 16-bit integer exactly, so nothing is lost.
constexpr VxGPoint VxPointToGraphics(VxPoint point)
{
    return {static_cast<float>(point.x), static_cast<float>(point.y)};
}

constexpr VxGIntegerRectangle VxRectangleToIntegerRectangle(const VxRectangle& rect)
{
    return {rect.x, rect.y, rect.width, rect.height};
}

constexpr VxGRectangle VxRectangleToGraphics(const VxRectangle& rect)
{
    return VxGIntegerRectangleToRectangle(VxRectangleToIntegerRectangle(rect));
}

// Position and size are clamped each on its own: an x of 40000 becomes 32767, and a width of 70000
// becomes 65535.
constexpr VxRectangle VxRectangleFromIntegerRectangle(const VxGIntegerRectangle& rect)
{
    return {static_cast<int16_t>(std::clamp<int32_t>(rect.x, INT16_MIN, INT16_MAX)),
            static_cast<int16_t>(std::clamp<int32_t>(rect.y, INT16_MIN, INT16_MAX)),
            static_cast<uint16_t>(std::min<uint32_t>(rect.width, UINT16_MAX)),
            static_cast<uint16_t>(std::min<uint32_t>(rect.height, UINT16_MAX))};
}

// Rounds outward.
inline VxRectangle VxRectangleFromGraphics(const VxGRectangle& rect)
{
    // The integer bounds come first, so a partly covered pixel counts as whole before the clamp to
    // 16 bits.
    return VxRectangleFromIntegerRectangle(VxGRectangleGetIntegerBounds(rect));
}

// The whole pixels that hold the mapped rectangle.
inline VxGIntegerRectangle VxRectangleGetTransformedBounds(const VxRectangle& rect, const VxGAffineTransform& transform)
{
    // The mapping is done in floating point and rounded only at the end. The result stays in the
    // library's wider integers, since a transform can carry it beyond the engine's 16 bits.
    return VxGRectangleGetIntegerBounds(VxGRectangleApplyAffineTransform(VxRectangleToGraphics(rect), transform));
}
