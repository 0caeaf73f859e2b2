// Turns outlines into coverage. Any geometry is safe: what is not finite covers nothing, and what is huge is clipped.

#pragma once

#include <optional>

#include "graphics/kit/mask.h"
#include "graphics/kit/outline.h"
#include "graphics/kit/pen.h"

struct VxGRasterJob {
    VxGAffineTransform transform;
    bool antialias = false;
    VxGBox window;    // The pixels that are wanted.
    VxGMask& scratch; // Holds the result, unless that is a plain box.
};

// Each gives coverage within the window, or nothing when memory runs out.
std::optional<VxGCoverage> VxGRasterizeRectangle(const VxGRectangle& rectangle, const VxGRasterJob& job);
std::optional<VxGCoverage> VxGRasterizeFill(const VxGOutline& outline, VxGFillRule rule, const VxGRasterJob& job);
std::optional<VxGCoverage> VxGRasterizeStroke(const VxGOutline& outline, const VxGPen& pen, const VxGRasterJob& job);
