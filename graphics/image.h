// Rasters, which describe a caller's pixels, and images, which are shared and never change by themselves.

#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/handles.h"

// A 32-bit pixel is one native word, 0xAARRGGBB.
enum class VxGRasterFormat : uint32_t {
    Opaque = 0, // The alpha byte is ignored and reads as 255.
    Premultiplied = 1,
    Unpremultiplied = 2,
    Alpha = 3, // One byte for each pixel.
};

struct VxGRaster {
    VxGRasterFormat format = VxGRasterFormat::Premultiplied;
    uint32_t width = 0, height = 0;
    uint32_t stride = 0; // In bytes.
    void* pixels = nullptr;

    template<typename Pixel = uint32_t>
    Pixel* row(uint32_t y) const
    {
        return reinterpret_cast<Pixel*>(static_cast<uint8_t*>(pixels) + size_t{y} * stride);
    }
};

// The image gets its own copy of the pixels.
[[nodiscard]] bool VxGImageCreateWithRaster(const VxGRaster& raster, VxGOwnedImage& image);
// The caller keeps the pixels alive as long as the image. Unpremultiplied pixels are copied all the same.
[[nodiscard]] bool VxGImageCreateWithRasterNoCopy(const VxGRaster& raster, VxGOwnedImage& image);
// On success the image owns the pixels, which must come from malloc.
[[nodiscard]] bool VxGImageCreateWithRasterAndRelease(const VxGRaster& raster, VxGOwnedImage& image);

bool VxGImageIsValid(VxGImageRef image);
uint32_t VxGImageGetWidth(VxGImageRef image);
uint32_t VxGImageGetHeight(VxGImageRef image);
// The image's own pixels, which live as long as it does. The format is never Unpremultiplied.
[[nodiscard]] bool VxGImageGetRaster(VxGImageRef image, VxGRaster& raster);
// The stored word, or the byte of an alpha image. False outside the image.
[[nodiscard]] bool VxGImageGetPixel(VxGImageRef image, uint32_t x, uint32_t y, uint32_t& pixel);
bool VxGImageIsOpaque(VxGImageRef image);
// Whether some alpha is neither 0 nor 255. Always true for an alpha image.
bool VxGImageHasPartialTransparency(VxGImageRef image);
