// How a stack lies in its window: scaled by its scale factor, and when it is fullscreen fitted to the display by its
// fullscreen mode. The transform takes stack coordinates to window coordinates; it only scales and moves.

#pragma once

#include "engine/core/util/geometry.h"
#include "engine/objects/stack/stack_types.h"

struct VxStackViewTransform {
    float scaleX = 1;
    float scaleY = 1;
    float offsetX = 0;
    float offsetY = 0;

    bool operator==(const VxStackViewTransform&) const = default;
    VxPoint apply(VxPoint point) const;
    VxPoint invert(VxPoint point) const;
    // The integer bounds of the mapped rectangle, clamped to 16 bits.
    VxRectangle apply(const VxRectangle& rect) const;
    VxRectangle invert(const VxRectangle& rect) const;
};

struct VxStackView {
    VxRectangle window{};   // On the screen.
    VxRectangle adjusted{}; // What the stack's rectangle becomes.
    VxRectangle visible{};  // The part of the stack that the window shows, in stack coordinates.
    VxStackViewTransform transform;
};

// The display is the whole rectangle of the one that best holds the stack; it matters only when fullscreen.
VxStackView VxStackComputeView(const VxRectangle& requested, float scale, bool fullscreen, VxFullscreenMode mode,
                               const VxRectangle& display);
