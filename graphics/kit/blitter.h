// The one place where destination pixels are written: a paint goes through a shape's coverage and a clip into a bitmap.

#pragma once

#include "graphics/kit/bitmap.h"
#include "graphics/kit/clip.h"
#include "graphics/paint.h"

// The most pixels that a shader is asked for at once.
constexpr int32_t kVxGMaximumSpanLength = 1024;

// A paint whose colour changes from pixel to pixel.
class VxGShader {
public:
    // The premultiplied colours of `count` device pixels from (x, y) rightwards: in `buffer`, or wherever they are.
    virtual const uint32_t* shade(int32_t x, int32_t y, int32_t count, uint32_t* buffer) const = 0;

protected:
    ~VxGShader() = default;
};

struct VxGPaint {
    uint32_t color = 0; // Premultiplied. Not used when there is a shader.
    const VxGShader* shader = nullptr;
    VxGBlendMode blendMode = VxGBlendMode::SourceOver;
    // Paints every second pixel fully and the others not at all, leaving out the top left one of the clipped shape.
    bool isStippled = false;
};

// The clip must lie within the bitmap.
void VxGBlit(const VxGBitmap& target, const VxGClip& clip, const VxGCoverage& shape, const VxGPaint& paint);
