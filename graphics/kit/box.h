// A rectangle of device pixels, by its edges. Edges stay within a billion pixels of the origin, so that the sum or
// difference of two of them always fits 32 bits.

#pragma once

#include <algorithm>
#include <cmath>

#include "foundation/numeric.h"
#include "graphics/geometry.h"

struct VxGBox {
    static constexpr int32_t kLimit = 1'000'000'000;

    int32_t left = 0, top = 0, right = 0, bottom = 0;

    static constexpr VxGBox clamped(int64_t left, int64_t top, int64_t right, int64_t bottom)
    {
        const auto edge = [](int64_t value) {
            return static_cast<int32_t>(std::clamp<int64_t>(value, -kLimit, kLimit));
        };
        return {edge(left), edge(top), edge(right), edge(bottom)};
    }

    static constexpr VxGBox of(const VxGIntegerRectangle& rectangle)
    {
        return clamped(rectangle.x, rectangle.y, rectangle.right(), rectangle.bottom());
    }

    // The pixels that the edges enclose at least in part.
    static VxGBox around(double left, double top, double right, double bottom)
    {
        return clamped(VxSaturate<int32_t>(std::floor(left)), VxSaturate<int32_t>(std::floor(top)),
                       VxSaturate<int32_t>(std::ceil(right)), VxSaturate<int32_t>(std::ceil(bottom)));
    }

    // The pixels whose centres the edges enclose. A centre on an edge goes with what is left of it or above it.
    static VxGBox nearest(double left, double top, double right, double bottom)
    {
        const auto round = [](double value) { return VxSaturate<int32_t>(std::floor(value + 0.5)); };
        return clamped(round(left), round(top), round(right), round(bottom));
    }

    constexpr int32_t width() const { return right - left; }
    constexpr int32_t height() const { return bottom - top; }
    constexpr int64_t area() const { return int64_t{width()} * height(); }
    constexpr bool isEmpty() const { return left >= right || top >= bottom; }
    bool operator==(const VxGBox&) const = default;

    constexpr VxGIntegerRectangle rectangle() const
    {
        return {left, top, static_cast<uint32_t>(width()), static_cast<uint32_t>(height())};
    }

    constexpr bool contains(int32_t x, int32_t y) const { return x >= left && x < right && y >= top && y < bottom; }
    constexpr bool contains(const VxGBox& other) const
    {
        return other.left >= left && other.top >= top && other.right <= right && other.bottom <= bottom;
    }

    // All zero when the two do not meet.
    constexpr VxGBox intersection(const VxGBox& other) const
    {
        const VxGBox common{std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
                            std::min(bottom, other.bottom)};
        return common.isEmpty() ? VxGBox{} : common;
    }

    constexpr VxGBox united(const VxGBox& other) const
    {
        if (isEmpty() || other.isEmpty())
            return isEmpty() ? other : *this;
        return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
                std::max(bottom, other.bottom)};
    }

    constexpr VxGBox moved(int64_t dx, int64_t dy) const
    {
        return clamped(left + dx, top + dy, right + dx, bottom + dy);
    }
    constexpr VxGBox grown(int64_t dx, int64_t dy) const
    {
        return clamped(left - dx, top - dy, right + dx, bottom + dy);
    }
};
