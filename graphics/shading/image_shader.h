// Reads the pixels of a bitmap through a transform: for images, patterns and finished layers.

#pragma once

#include "graphics/kit/blitter.h"
#include "graphics/kit/matrix.h"

#include <optional>

struct VxGImageSampling {
    VxGBox area;                // The part of the bitmap that is read. It must not be empty.
    VxGMatrix fromDevice;       // Maps device space to the bitmap's pixels.
    bool repeats = false;       // Otherwise the pixels at the edge of the area go on for ever.
    bool interpolates = false;  // Otherwise the nearest pixel is taken.
    VxGColor tint = 0xFF000000; // Colours an alpha bitmap. Its alpha scales any bitmap.
};

class VxGImageShader final : public VxGShader {
public:
    VxGImageShader(const VxGBitmap& bitmap, const VxGImageSampling& sampling);

    const uint32_t* shade(int32_t x, int32_t y, int32_t count, uint32_t* buffer) const override;

private:
    // A position in the bitmap, and its step from one device pixel to the next.
    struct Walk {
        uint64_t u, v, du, dv;
    };

    void reduce();
    Walk walkFrom(int32_t x, int32_t y) const;
    const uint32_t* readRow(int64_t left, int64_t top, int32_t count, uint32_t* buffer) const;
    // The 32-bit pixels along a walk: in the bitmap itself where they lie in one row, else in the buffer.
    const uint32_t* walkRow(Walk walk, int32_t count, uint32_t* buffer) const;
    void stretchRow(Walk walk, int32_t count, uint32_t* buffer) const;
    template<typename Pixel>
    void resample(Walk walk, int32_t count, uint32_t* buffer) const;

    struct Shift {
        int32_t x, y;
    };
    static std::optional<Shift> wholeShiftOf(const VxGMatrix& fromDevice);

    VxGBitmap m_bitmap;
    VxGImageSampling m_sampling;
    // Set when device pixels map to the bitmap's by a whole-pixel shift alone; walkFrom finds the same pixels.
    std::optional<Shift> m_shift;
};

// Draws all of a bitmap, unscaled, with its top left pixel at (x, y).
void VxGBlitBitmap(const VxGBitmap& target, const VxGClip& clip, const VxGBitmap& bitmap, int32_t x, int32_t y,
                   uint8_t alpha, VxGBlendMode blendMode);
