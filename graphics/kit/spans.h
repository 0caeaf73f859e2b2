// The spans that nearly all drawing comes down to, worked on four pixels at a time. Null coverage is full coverage.

#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/pixel_math.h"

void VxGBlendSpanOver(uint32_t* destination, const uint32_t* source, const uint8_t* coverage, size_t count);
// Copies with alpha 255. The two may be the same.
void VxGCopySpanOpaque(uint32_t* destination, const uint32_t* source, size_t count);
// Multiplies all four channels by factor / 255. The two may be the same.
void VxGScaleSpan(uint32_t* destination, const uint32_t* source, uint32_t factor, size_t count);

// Goes from `first` towards `second` by a share in 256ths.
constexpr uint32_t VxGPixelInterpolate(uint32_t first, uint32_t second, uint32_t share)
{
    const auto lanes = [=](int shift) {
        return (first >> shift & kVxGLaneMask) * (256 - share) + (second >> shift & kVxGLaneMask) * share + 0x800080;
    };
    return (lanes(0) >> 8 & kVxGLaneMask) | (lanes(8) & ~kVxGLaneMask);
}

// With one share for all pixels, or one for each.
void VxGInterpolateSpan(uint32_t* destination, const uint32_t* first, const uint32_t* second, uint32_t share,
                        size_t count);
void VxGInterpolateSpan(uint32_t* destination, const uint32_t* first, const uint32_t* second, const uint32_t* shares,
                        size_t count);
