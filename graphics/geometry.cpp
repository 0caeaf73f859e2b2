/*
 * Maps and combines rectangles, and builds, chains and inverts affine transforms. Integer
 * rectangles are mapped by way of floats and come back through the outward rounding of
 * VxGRectangleGetIntegerBounds. Transforms are joined in VxGAffineTransformConcat by mapping the
 * inner one's columns and origin with the outer one. The functions share no state and can be
 * called in any order.
 */
#include "graphics/geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/numeric.h"

float VxGDegreesToRadians(float degrees)
{
    // Worked out in double, so that only the final cast rounds to float.
    return static_cast<float>(double{degrees} * std::numbers::pi / 180);
}

VxGRectangle VxGRectangleApplyAffineTransform(const VxGRectangle& rectangle, const VxGAffineTransform& transform)
{
    // Without rotation or skew each axis is mapped by itself. The size is scaled directly, so it
    // doesn't lose precision in a subtraction of translated edges. A negative scale flips the
    // sides: x 1, width 3, a -2 and tx 0 give x -2 and width -6, returned as x -8 and width 6.
    if (transform.isAxisAligned()) {
        const float x = transform.a * rectangle.x + transform.tx, width = transform.a * rectangle.width;
        const float y = transform.d * rectangle.y + transform.ty, height = transform.d * rectangle.height;
        return {width < 0 ? x + width : x, height < 0 ? y + height : y, std::fabs(width), std::fabs(height)};
    }

    // Under rotation or skew any corner can become the extreme one, so all four are mapped.
    const VxGPoint p = VxGPointApplyAffineTransform(rectangle.origin(), transform);
    const VxGPoint q = VxGPointApplyAffineTransform({rectangle.right(), rectangle.y}, transform);
    const VxGPoint r = VxGPointApplyAffineTransform({rectangle.x, rectangle.bottom()}, transform);
    const VxGPoint s = VxGPointApplyAffineTransform({rectangle.right(), rectangle.bottom()}, transform);
    // The list form of std::minmax returns values, not references, so the bindings outlive the
    // temporary list.
    const auto [left, right] = std::minmax({p.x, q.x, r.x, s.x});
    const auto [top, bottom] = std::minmax({p.y, q.y, r.y, s.y});
    return {left, top, right - left, bottom - top};
}

VxGRectangle VxGRectangleIntersection(const VxGRectangle& first, const VxGRectangle& second)
{
    // Rectangles that don't meet give a zero size, not a negative one: spans 0 to 10 and 20 to 30
    // give x 20 and width max(0, 10 - 20) = 0.
    const float x = std::max(first.x, second.x), y = std::max(first.y, second.y);
    return {x, y, std::max(0.0f, std::min(first.right(), second.right()) - x),
            std::max(0.0f, std::min(first.bottom(), second.bottom()) - y)};
}

VxGRectangle VxGRectangleUnion(const VxGRectangle& first, const VxGRectangle& second)
{
    // An empty rectangle is skipped, or its position would stretch the result. If both are empty,
    // the second is returned.
    if (first.isEmpty())
        return second;
    if (second.isEmpty())
        return first;
    const float x = std::min(first.x, second.x), y = std::min(first.y, second.y);
    return {x, y, std::max(first.right(), second.right()) - x, std::max(first.bottom(), second.bottom()) - y};
}

VxGIntegerRectangle VxGRectangleGetIntegerBounds(const VxGRectangle& rectangle)
{
    const int32_t x = VxSaturate<int32_t>(std::floor(rectangle.x)), y = VxSaturate<int32_t>(std::floor(rectangle.y));
    // The negated test also catches a NaN size, since comparisons with NaN are false. The sums are
    // tested too, because they can be NaN when the sizes are not, as with x at minus infinity and
    // an infinite width.
    if (!(rectangle.width > 0 && rectangle.height > 0) || std::isnan(rectangle.right()) ||
        std::isnan(rectangle.bottom()))
        return {x, y, 0, 0};
    // Held in 64 bits because the difference can exceed int32: from -2147483648 to 2147483647 is
    // 4294967295, which still fits uint32. For x 1.2 and width 2.5 the edges become 1 and 4, so
    // the width is 3.
    const int64_t right = VxSaturate<int32_t>(std::ceil(rectangle.right()));
    const int64_t bottom = VxSaturate<int32_t>(std::ceil(rectangle.bottom()));
    return {x, y, static_cast<uint32_t>(right - x), static_cast<uint32_t>(bottom - y)};
}

VxGIntegerRectangle VxGIntegerRectangleIntersection(const VxGIntegerRectangle& first, const VxGIntegerRectangle& second)
{
    const int32_t x = std::max(first.x, second.x), y = std::max(first.y, second.y);
    // Subtracted as signed 64-bit values and clamped before the cast; a gap of -10 would otherwise
    // turn into a huge unsigned width.
    const int64_t width = std::min(first.right(), second.right()) - x;
    const int64_t height = std::min(first.bottom(), second.bottom()) - y;
    return {x, y, static_cast<uint32_t>(std::max<int64_t>(width, 0)),
            static_cast<uint32_t>(std::max<int64_t>(height, 0))};
}

VxGIntegerRectangle VxGIntegerRectangleApplyAffineTransform(const VxGIntegerRectangle& rectangle,
                                                            const VxGAffineTransform& transform)
{
    // Rounding comes once, after the mapping: a width of 3 at x 0, scaled by 0.5, ends at 1.5 and
    // covers 2 pixels.
    return VxGRectangleGetIntegerBounds(
        VxGRectangleApplyAffineTransform(VxGIntegerRectangleToRectangle(rectangle), transform));
}

VxGAffineTransform VxGAffineTransformMakeRotation(float degrees)
{
    const float radians = VxGDegreesToRadians(degrees);
    const float cosine = std::cos(radians), sine = std::sin(radians);
    // With y pointing down, 90 degrees takes (1, 0) to about (0, 1), which is clockwise on screen.
    return {cosine, sine, -sine, cosine, 0, 0};
}

VxGAffineTransform VxGAffineTransformConcat(const VxGAffineTransform& outer, const VxGAffineTransform& inner)
{
    // The columns are mapped as sizes, which leaves out the outer translation; only the origin is
    // a point and receives it. An inner tx of 5 under an outer scale of 2 and tx of 3 gives 13.
    const VxGSize first = VxGSizeApplyAffineTransform({inner.a, inner.b}, outer);
    const VxGSize second = VxGSizeApplyAffineTransform({inner.c, inner.d}, outer);
    const VxGPoint origin = VxGPointApplyAffineTransform({inner.tx, inner.ty}, outer);
    return {first.width, first.height, second.width, second.height, origin.x, origin.y};
}

VxGAffineTransform VxGAffineTransformPostRotate(const VxGAffineTransform& transform, float degrees)
{
    // The rotation is the outer transform, so the existing translation turns about the origin as
    // well.
    return VxGAffineTransformConcat(VxGAffineTransformMakeRotation(degrees), transform);
}

VxGAffineTransform VxGAffineTransformPostTranslate(const VxGAffineTransform& transform, float dx, float dy)
{
    return {transform.a, transform.b, transform.c, transform.d, transform.tx + dx, transform.ty + dy};
}

VxGAffineTransform VxGAffineTransformPostScale(const VxGAffineTransform& transform, float sx, float sy)
{
    // The scale acts on the results: a, c and tx feed x and take sx, while b, d and ty feed y and
    // take sy.
    return {transform.a * sx, transform.b * sy,  transform.c * sx,
            transform.d * sy, transform.tx * sx, transform.ty * sy};
}

VxGAffineTransform VxGAffineTransformPostSkew(const VxGAffineTransform& transform, float x, float y)
{
    return VxGAffineTransformConcat(VxGAffineTransformMakeSkew(x, y), transform);
}

VxGAffineTransform VxGAffineTransformInvert(const VxGAffineTransform& transform)
{
    // A zero determinant isn't caught here: the divisions then yield infinities or NaN, which
    // VxGAffineTransformIsFinite detects.
    const float determinant = transform.a * transform.d - transform.c * transform.b;
    const float a = transform.a / determinant, b = transform.b / determinant;
    const float c = transform.c / determinant, d = transform.d / determinant;
    // The translation is the old one, negated and mapped by the inverted matrix. For a 2, d 4, tx
    // 6 and ty 8 the result has a 0.5, d 0.25, tx -3 and ty -2.
    return {d, -b, -c, a, c * transform.ty - d * transform.tx, b * transform.tx - a * transform.ty};
}

bool VxGAffineTransformIsFinite(const VxGAffineTransform& transform)
{
    return std::isfinite(transform.a) && std::isfinite(transform.b) && std::isfinite(transform.c) &&
           std::isfinite(transform.d) && std::isfinite(transform.tx) && std::isfinite(transform.ty);
}
