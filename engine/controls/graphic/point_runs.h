// The runs into which breaks cut a list of points, and arithmetic that never turns a point into a break.

#pragma once

#include "engine/core/util/point_list.h"

#include <algorithm>
#include <optional>

using VxPointRun = std::span<const VxPoint>;

// No run is empty.
std::vector<VxPointRun> VxPointsGetRuns(std::span<const VxPoint> points);

// Every run ends on its first point. The breaks stay as they are.
std::vector<VxPoint> VxPointsCloseRuns(std::span<const VxPoint> points);

// From the smallest coordinates to the largest, so a single point has no size. None when there are only breaks.
std::optional<VxRectangle> VxPointsGetBounds(std::span<const VxPoint> points);

constexpr VxPoint VxPointClamped(int64_t x, int64_t y)
{
    const auto clamp = [](int64_t value) {
        return static_cast<int16_t>(std::clamp<int64_t>(value, -INT16_MAX, INT16_MAX));
    };
    return {clamp(x), clamp(y)};
}
