// The frames of the built-in transitions, each drawn afresh from the pictures before and after.

#pragma once

#include "graphics/handles.h"

#include <cstdint>

class VxPlatformSurface;
struct VxVisualEffect;

// What one frame is drawn from. The pictures' pixel (0, 0) is the top-left pixel of the area, which is in device pixels
// of the window.
struct VxVisualEffectFrame {
    VxGImageRef before = nullptr;
    VxGImageRef after = nullptr; // Null after "plain".
    const VxVisualEffect* effect = nullptr;
    int16_t x = 0, y = 0;
    uint16_t width = 0, height = 0;
    uint32_t elapsed = 0;  // Milliseconds, up to the duration.
    uint32_t duration = 1; // At least 1.
};

// Shows the picture before the effect over the whole area.
bool VxVisualEffectDrawInitialFrame(const VxPlatformSurface& surface, const VxVisualEffectFrame& frame);
// False when the type has no frames of its own, and nothing was drawn.
bool VxVisualEffectDrawFrame(const VxPlatformSurface& surface, const VxVisualEffectFrame& frame);
