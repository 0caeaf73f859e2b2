// Softening and widening a mask, for shadows and glows.

#pragma once

#include <algorithm>

#include "graphics/kit/mask.h"

// A larger blur would take seconds, and is left out.
constexpr int64_t kVxGMaximumBlurredArea = 1 << 26;
// What the blurs of a context with this many pixels may make in one drawing: sixteen times its pixels, and at least
// four of the largest blurs. Without it a drawing of many layers with large shadows takes seconds for each layer. The
// shadows and glows past it are left out, as a blur that is too large is.
constexpr int64_t VxGBlurBudgetOfContext(int64_t pixels)
{
    return std::max(4 * kVxGMaximumBlurredArea, 16 * pixels);
}

// The result is larger by the size, rounded up, on each side. A share `spread` of that (254 pixels at most) widens the
// shape with a hard edge, and the rest blurs it with three box filters each way. The size must be finite and not
// negative. False for an empty mask, or when the result would be too large.
[[nodiscard]] bool VxGBlurMask(const VxGMask& source, VxGSize size, float spread, VxGMask& blurred);
// The pixels that such a blur of a mask with these bounds makes, which is what it costs.
double VxGBlurredArea(const VxGBox& source, VxGSize size, float spread);

// Fully covers every pixel that has a covered one strictly inside the ellipse with these radii around it. With one
// radius 0 it spreads along the other axis alone.
[[nodiscard]] bool VxGSpreadMask(const VxGMask& source, int32_t radiusX, int32_t radiusY, VxGMask& spread);
