// Points, rectangles and affine transforms: floats in user space, integers in device pixels. The y axis points down
// and angles are degrees, clockwise on screen. Everything here is a pure function and is defined for any input.

#pragma once

#include <cstdint>

struct VxGPoint {
    float x = 0, y = 0;
    bool operator==(const VxGPoint&) const = default;
};

struct VxGSize {
    float width = 0, height = 0;
    bool operator==(const VxGSize&) const = default;
};

struct VxGRectangle {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr VxGPoint origin() const { return {x, y}; }
    constexpr VxGSize size() const { return {width, height}; }
    constexpr float right() const { return x + width; }
    constexpr float bottom() const { return y + height; }
    constexpr bool isEmpty() const { return width == 0 || height == 0; }
    bool operator==(const VxGRectangle&) const = default;
};

struct VxGIntegerRectangle {
    int32_t x = 0, y = 0;
    uint32_t width = 0, height = 0;

    constexpr int64_t right() const { return int64_t{x} + width; }
    constexpr int64_t bottom() const { return int64_t{y} + height; }
    constexpr bool isEmpty() const { return width == 0 || height == 0; }
    bool operator==(const VxGIntegerRectangle&) const = default;
};

// Maps (x, y) to (a x + c y + tx, b x + d y + ty). The default is the identity.
struct VxGAffineTransform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    constexpr bool isAxisAligned() const { return b == 0 && c == 0; }
    constexpr bool isTranslation() const { return isAxisAligned() && a == 1 && d == 1; }
    constexpr bool isIdentity() const { return isTranslation() && tx == 0 && ty == 0; }
    bool operator==(const VxGAffineTransform&) const = default;
};

float VxGDegreesToRadians(float degrees);

constexpr VxGPoint VxGPointApplyAffineTransform(VxGPoint point, const VxGAffineTransform& transform)
{
    return {transform.a * point.x + transform.c * point.y + transform.tx,
            transform.b * point.x + transform.d * point.y + transform.ty};
}

constexpr VxGSize VxGSizeApplyAffineTransform(VxGSize size, const VxGAffineTransform& transform)
{
    return {transform.a * size.width + transform.c * size.height, transform.b * size.width + transform.d * size.height};
}

// The bounding box of the mapped corners.
VxGRectangle VxGRectangleApplyAffineTransform(const VxGRectangle& rectangle, const VxGAffineTransform& transform);
VxGRectangle VxGRectangleIntersection(const VxGRectangle& first, const VxGRectangle& second);
VxGRectangle VxGRectangleUnion(const VxGRectangle& first, const VxGRectangle& second);
// Rounds outward and saturates. An empty rectangle stays empty; so does one with a NaN or a negative size.
VxGIntegerRectangle VxGRectangleGetIntegerBounds(const VxGRectangle& rectangle);

constexpr VxGRectangle VxGIntegerRectangleToRectangle(const VxGIntegerRectangle& rectangle)
{
    return {static_cast<float>(rectangle.x), static_cast<float>(rectangle.y), static_cast<float>(rectangle.width),
            static_cast<float>(rectangle.height)};
}

VxGIntegerRectangle VxGIntegerRectangleIntersection(const VxGIntegerRectangle& first,
                                                    const VxGIntegerRectangle& second);
VxGIntegerRectangle VxGIntegerRectangleApplyAffineTransform(const VxGIntegerRectangle& rectangle,
                                                            const VxGAffineTransform& transform);

constexpr VxGAffineTransform VxGAffineTransformMakeIdentity()
{
    return {};
}
constexpr VxGAffineTransform VxGAffineTransformMakeTranslation(float tx, float ty)
{
    return {1, 0, 0, 1, tx, ty};
}
constexpr VxGAffineTransform VxGAffineTransformMakeScale(float sx, float sy)
{
    return {sx, 0, 0, sy, 0, 0};
}
constexpr VxGAffineTransform VxGAffineTransformMakeSkew(float x, float y)
{
    return {1, y, x, 1, 0, 0};
}
VxGAffineTransform VxGAffineTransformMakeRotation(float degrees);

// A point is mapped by `inner` first, then by `outer`.
VxGAffineTransform VxGAffineTransformConcat(const VxGAffineTransform& outer, const VxGAffineTransform& inner);

// The transform followed by one more operation.
VxGAffineTransform VxGAffineTransformPostRotate(const VxGAffineTransform& transform, float degrees);
VxGAffineTransform VxGAffineTransformPostTranslate(const VxGAffineTransform& transform, float dx, float dy);
VxGAffineTransform VxGAffineTransformPostScale(const VxGAffineTransform& transform, float sx, float sy);
VxGAffineTransform VxGAffineTransformPostSkew(const VxGAffineTransform& transform, float x, float y);

// The inverse of a singular transform is not finite.
VxGAffineTransform VxGAffineTransformInvert(const VxGAffineTransform& transform);
bool VxGAffineTransformIsFinite(const VxGAffineTransform& transform);
