// Integer points and rectangles, 16 bits wide as stack files store them.
//
// A rectangle holds its left and top edges but not its right and bottom ones, and is empty when
// either side is 0. Sums are formed in 32 bits; what is stored back keeps its low 16 bits.
#pragma once

#include <cstdint>

struct VxPoint {
    int16_t x;
    int16_t y;

    bool operator==(const VxPoint&) const = default;
};

struct VxRectangle {
    int16_t x;
    int16_t y;
    uint16_t width;
    uint16_t height;

    constexpr int32_t right() const { return x + width; }
    constexpr int32_t bottom() const { return y + height; }
    constexpr bool isEmpty() const { return width == 0 || height == 0; }

    bool operator==(const VxRectangle&) const = default;
};

constexpr VxPoint VxUtilMakePoint(int32_t x, int32_t y)
{
    return {static_cast<int16_t>(x), static_cast<int16_t>(y)};
}

constexpr VxRectangle VxUtilMakeRect(int32_t x, int32_t y, int32_t width, int32_t height)
{
    return {static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<uint16_t>(width),
            static_cast<uint16_t>(height)};
}

constexpr VxRectangle VxUtilRectOffset(VxRectangle rect, int32_t dx, int32_t dy)
{
    return VxUtilMakeRect(rect.x + dx, rect.y + dy, rect.width, rect.height);
}

constexpr bool VxUtilRectContainsPoint(VxRectangle rect, int32_t x, int32_t y)
{
    return x >= rect.x && x < rect.right() && y >= rect.y && y < rect.bottom();
}

constexpr bool VxUtilRectContainsRect(VxRectangle inner, VxRectangle outer)
{
    return inner.x >= outer.x && inner.right() <= outer.right() && inner.y >= outer.y &&
           inner.bottom() <= outer.bottom();
}

// Moves every edge inwards, or outwards for a negative amount.
VxRectangle VxUtilRectInset(VxRectangle rect, int32_t amount);

// Multiplies every field by `factor`, or divides by its magnitude when it is negative.
VxRectangle VxUtilRectScale(VxRectangle rect, int16_t factor);

// An empty operand adds nothing to a union, and is itself the result of an intersection.
VxRectangle VxUtilRectUnion(VxRectangle first, VxRectangle second);
VxRectangle VxUtilRectIntersect(VxRectangle first, VxRectangle second);

// Whether the two overlap. A zero side of `probe` counts as 1, so a click touches what is under it.
bool VxUtilRectTouches(VxRectangle rect, VxRectangle probe);

// The part of `rect` inside `bounds`.
VxRectangle VxUtilRectClip(VxRectangle rect, VxRectangle bounds);

// `rect` moved inside `bounds`; when it is too big, the left and top edges win.
VxRectangle VxUtilRectFitInside(VxRectangle rect, VxRectangle bounds);

VxRectangle VxUtilRectCenterIn(VxRectangle outer, int32_t width, int32_t height);

// The rectangle that holds both corners.
VxRectangle VxUtilRectFromPoints(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

// Moves a coordinate to the nearest line of the editing grid, when the grid is on.
void VxUtilSnapToGrid(int16_t& coordinate);

// The space between the edges of a box and what it holds.
struct VxMargins {
    static constexpr int16_t kDefault = 4;

    int16_t left = kDefault;
    int16_t right = kDefault;
    int16_t top = kDefault;
    int16_t bottom = kDefault;

    bool operator==(const VxMargins&) const = default;
};
