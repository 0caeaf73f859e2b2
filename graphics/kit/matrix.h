// An affine transform in double precision, in which no product of floats overflows.

#pragma once

#include <cmath>
#include <optional>

#include "graphics/geometry.h"

struct VxGVector {
    double x = 0, y = 0;

    VxGVector operator+(VxGVector other) const { return {x + other.x, y + other.y}; }
    VxGVector operator-(VxGVector other) const { return {x - other.x, y - other.y}; }
    VxGVector operator*(double factor) const { return {x * factor, y * factor}; }
    bool operator==(const VxGVector&) const = default;
    double length() const { return std::sqrt(x * x + y * y); }
};

struct VxGMatrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static VxGMatrix of(const VxGAffineTransform& t) { return {t.a, t.b, t.c, t.d, t.tx, t.ty}; }

    VxGVector map(VxGVector point) const { return {a * point.x + c * point.y + tx, b * point.x + d * point.y + ty}; }
    VxGVector map(VxGPoint point) const { return map(VxGVector{point.x, point.y}); }
    // Leaves out tx and ty, since a step between two points does not change when both are moved.
    VxGVector mapDistance(VxGVector step) const { return {a * step.x + c * step.y, b * step.x + d * step.y}; }

    double determinant() const { return a * d - b * c; }
    // The most by which it stretches a length.
    double largestScale() const { return (VxGVector{a + d, b - c}.length() + VxGVector{a - d, b + c}.length()) / 2; }

    // Nothing when it is singular or not finite.
    std::optional<VxGMatrix> inverted() const
    {
        const double scale = determinant();
        // Besides zero, this turns away subnormal, infinite and NaN determinants before the
        // division. One sum checks both offsets, as an infinity or NaN in either carries into it.
        if (!std::isnormal(scale) || !std::isfinite(tx + ty))
            return std::nullopt;
        // The last two terms undo the offset in source units. With a = d = 2, b = c = 0 and tx =
        // 6, the determinant is 4 and the new tx is -12 / 4 = -3, so 10 maps to 26 and back to 10.
        return VxGMatrix{
            d / scale, -b / scale, -c / scale, a / scale, (c * ty - d * tx) / scale, (b * tx - a * ty) / scale};
    }
};
