/*
 * Walks rows of 32-bit pixels to turn bit masks into alpha, alpha into bits or bytes, and to cut a
 * raster down to a mask. The functions share no state and write straight into the caller's
 * buffers.
 */
#include "engine/drawing/surface_masks.h"

#include "graphics/pixel_math.h"

#include <algorithm>

namespace {

constexpr uint32_t kMaskBits = 8;
constexpr uint8_t kFirstMaskBit = 0x80;

// The stride is divided into whole pixels before use, so it must be a multiple of 4 bytes.
const uint32_t* rowOf(const void* pixels, size_t stride, uint32_t y)
{
    return static_cast<const uint32_t*>(pixels) + stride / sizeof(uint32_t) * y;
}

} // namespace

void VxSurfaceMaskToPixels(void* pixels, size_t pixelStride, const uint8_t* mask, size_t maskStride, uint32_t bitOffset,
                           uint32_t width, uint32_t height)
{
    for (uint32_t y = 0; y < height; ++y) {
        uint32_t* row = static_cast<uint32_t*>(pixels) + pixelStride / sizeof(uint32_t) * y;
        for (size_t x = 0, bit = bitOffset; x < width; ++x, ++bit) {
            // The shift binds tighter than the and. With an offset of 3, pixel 6 is bit 9: byte 1,
            // tested with 0x80 >> 1 = 0x40.
            const bool isSet = mask[maskStride * y + bit / kMaskBits] & kFirstMaskBit >> bit % kMaskBits;
            row[x] = isSet ? row[x] | kVxGAlphaMask : 0;
        }
    }
}

void VxSurfaceAlphaToMask(const void* pixels, size_t pixelStride, uint8_t* mask, size_t maskStride, uint32_t width,
                          uint32_t height, uint8_t threshold)
{
    for (uint32_t y = 0; y < height; ++y) {
        const uint32_t* row = rowOf(pixels, pixelStride, y);
        for (uint32_t x = 0; x < width; ++x) {
            // Each byte is zeroed at its first pixel, so the mask needs no clearing beforehand,
            // and the spare low bits of a row's last byte end as 0.
            uint8_t& byte = mask[maskStride * y + x / kMaskBits];
            if (x % kMaskBits == 0)
                byte = 0;
            if (VxGPixelAlpha(row[x]) > threshold)
                byte |= static_cast<uint8_t>(kFirstMaskBit >> x % kMaskBits);
        }
    }
}

void VxSurfaceExtractAlpha(const void* pixels, size_t pixelStride, uint8_t* alpha, size_t alphaStride, uint32_t width,
                           uint32_t height)
{
    for (uint32_t y = 0; y < height; ++y) {
        const uint32_t* row = rowOf(pixels, pixelStride, y);
        for (uint32_t x = 0; x < width; ++x)
            alpha[alphaStride * y + x] = static_cast<uint8_t>(VxGPixelAlpha(row[x]));
    }
}

void VxRasterApplyMask(VxGRaster& raster, const VxGRaster& mask, int32_t x, int32_t y)
{
    // Reckoned in 64 bits, as x plus the width may not fit in 32. For a raster 100 wide and a mask
    // 50 wide at x = -20, columns 0 to 29 are kept, and column 0 takes alpha 20 of the mask row.
    const int64_t left = std::clamp<int64_t>(x, 0, raster.width);
    const int64_t right = std::clamp<int64_t>(int64_t{x} + mask.width, 0, raster.width);
    for (uint32_t row = 0; row < raster.height; ++row) {
        uint32_t* pixels = raster.row(row);
        const int64_t maskRow = int64_t{row} - y;
        if (maskRow < 0 || maskRow >= mask.height) {
            std::fill_n(pixels, raster.width, 0);
            continue;
        }
        const uint8_t* alphas = mask.row<uint8_t>(static_cast<uint32_t>(maskRow));
        std::fill(pixels, pixels + left, 0);
        for (int64_t column = left; column < right; ++column)
            pixels[column] = VxGPixelScale(pixels[column] | kVxGAlphaMask, alphas[column - x]);
        std::fill(pixels + right, pixels + raster.width, 0);
    }
    raster.format = VxGRasterFormat::Premultiplied;
}
