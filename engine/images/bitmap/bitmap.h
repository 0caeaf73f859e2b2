// The 32-bit bitmap on which every pixel operation of images works.
//
// A bitmap owns its pixels and is moved, not copied. Rows have no padding. Rectangles and positions are clipped to the
// bitmap. The two flags are a cache: whoever writes pixels one by one calls VxImageBitmapCheckTransparency afterwards.

#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/core/util/geometry.h"
#include "engine/images/bitmap/pixel.h"
#include "foundation/memory.h"

constexpr uint32_t kVxImageMaxSide = UINT16_MAX;
constexpr uint64_t kVxImageMaxPixelCount = 1 << 28;

struct VxImageBitmap {
    uint32_t width = 0;
    uint32_t height = 0;
    VxOwnedBuffer<uint32_t> buffer;
    bool hasTransparency = false; // Some pixel is not opaque.
    bool hasAlpha = false;        // Some pixel is neither opaque nor clear.

    // False before creation and after a move.
    explicit operator bool() const { return buffer != nullptr; }

    size_t stride() const { return width * sizeof(uint32_t); }
    std::span<uint32_t> pixels() { return {buffer.get(), size_t{width} * height}; }
    std::span<const uint32_t> pixels() const { return {buffer.get(), size_t{width} * height}; }
    std::span<uint32_t> row(uint32_t y) { return {buffer.get() + size_t{width} * y, width}; }
    std::span<const uint32_t> row(uint32_t y) const { return {buffer.get() + size_t{width} * y, width}; }
};

// Every pixel is 0 and both flags are clear. Fails beyond the two limits above.
[[nodiscard]] bool VxImageBitmapCreate(uint32_t width, uint32_t height, VxImageBitmap& bitmap);
[[nodiscard]] bool VxImageBitmapCopy(const VxImageBitmap& bitmap, VxImageBitmap& copy);
[[nodiscard]] bool VxImageBitmapCopyRect(const VxImageBitmap& bitmap, VxRectangle rect, VxImageBitmap& copy);
// A negative coordinate counts as 0, without moving the other side. Refreshes the destination's flags.
void VxImageBitmapCopyPixels(const VxImageBitmap& source, VxRectangle sourceRect, VxImageBitmap& destination,
                             VxPoint position);
// The buffer stands for the rectangle; its stride counts bytes.
void VxImageBitmapCopyPremultiplied(const VxImageBitmap& bitmap, VxRectangle rect, void* buffer, size_t stride);

void VxImageBitmapCheckTransparency(VxImageBitmap& bitmap);

void VxImageBitmapClear(VxImageBitmap& bitmap);
void VxImageBitmapClearRect(VxImageBitmap& bitmap, VxRectangle rect);
void VxImageBitmapFill(VxImageBitmap& bitmap, uint32_t pixel);
void VxImageBitmapSetAlpha(VxImageBitmap& bitmap, uint8_t alpha);

// 0 outside the bitmap.
uint32_t VxImageBitmapGetPixel(const VxImageBitmap& bitmap, int32_t x, int32_t y);
void VxImageBitmapSetPixel(VxImageBitmap& bitmap, int32_t x, int32_t y, uint32_t pixel);

// Both trust the transparency flag.
void VxImageBitmapPremultiply(VxImageBitmap& bitmap);
void VxImageBitmapUnpremultiply(VxImageBitmap& bitmap);

void VxImageBitmapFlip(VxImageBitmap& bitmap, bool horizontally, bool vertically);
// Rows become columns.
[[nodiscard]] bool VxImageBitmapTranspose(const VxImageBitmap& bitmap, VxImageBitmap& transposed);

enum class VxImageResampleQuality { Nearest, Spline };

// Fails when either size is empty.
[[nodiscard]] bool VxImageBitmapResample(const VxImageBitmap& bitmap, uint32_t width, uint32_t height,
                                         VxImageResampleQuality quality, VxImageBitmap& resampled);
