// Conversions between the alpha of 32-bit pixels, 8-bit alpha and 1-bit masks. Strides are in bytes, and the first
// pixel of a mask byte is its highest bit.

#pragma once

#include "graphics/image.h"

#include <cstddef>
#include <cstdint>

// Makes a pixel opaque where its bit is set, and 0 where it is clear. Each row begins `bitOffset` bits into the mask.
void VxSurfaceMaskToPixels(void* pixels, size_t pixelStride, const uint8_t* mask, size_t maskStride, uint32_t bitOffset,
                           uint32_t width, uint32_t height);
// A bit is set where the alpha exceeds the threshold.
void VxSurfaceAlphaToMask(const void* pixels, size_t pixelStride, uint8_t* mask, size_t maskStride, uint32_t width,
                          uint32_t height, uint8_t threshold);
void VxSurfaceExtractAlpha(const void* pixels, size_t pixelStride, uint8_t* alpha, size_t alphaStride, uint32_t width,
                           uint32_t height);

// Gives a raster, taken as opaque, the alpha of an 8-bit mask that lies at (x, y) in it. The rest is cleared.
void VxRasterApplyMask(VxGRaster& raster, const VxGRaster& mask, int32_t x, int32_t y);
