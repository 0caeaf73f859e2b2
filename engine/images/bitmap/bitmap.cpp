/*
 * Creates, copies, clips, fills and rearranges bitmaps of 32-bit pixels. New pixels come from
 * VxImageBitmapCreate, which the copying and transposing functions call too, so its limits also
 * hold for their results. Rectangles go through Area, which cuts them to the bitmap before a row
 * is touched. The transparency flags are shared state: some functions set them from what they
 * wrote, VxImageBitmapCopyPixels rescans when it must, fill and set-pixel leave them to the
 * caller, and premultiplying reads them to skip work.
 */
#include "engine/images/bitmap/bitmap.h"

#include <algorithm>
#include <cstring>

namespace {

// The columns and rows of a rectangle that lie inside a bitmap.
struct Area {
    // Both edges are clamped before subtracting, so a rectangle that misses the bitmap gets size
    // 0. With a bitmap 10 wide, x -5 and width 20 give left 0, right edge 15 cut to 10, and width
    // 10. The members must stay declared in this order, since width and height use left and top.
    Area(const VxImageBitmap& bitmap, VxRectangle rect)
        : left(std::clamp<int32_t>(rect.x, 0, bitmap.width)),
          top(std::clamp<int32_t>(rect.y, 0, bitmap.height)),
          width(std::clamp<int32_t>(rect.right(), 0, bitmap.width) - left),
          height(std::clamp<int32_t>(rect.bottom(), 0, bitmap.height) - top)
    {}

    uint32_t left, top, width, height;
};

// A negative coordinate turns into a huge unsigned one, -1 into 4294967295, so one comparison a
// side covers both ends.
bool contains(const VxImageBitmap& bitmap, int32_t x, int32_t y)
{
    return static_cast<uint32_t>(x) < bitmap.width && static_cast<uint32_t>(y) < bitmap.height;
}

} // namespace

bool VxImageBitmapCreate(uint32_t width, uint32_t height, VxImageBitmap& bitmap)
{
    // Multiplied in 64 bits, as two sides of 65535 would overflow 32. The limits are tested before
    // anything is allocated, and a failure leaves the bitmap as it was. At 65535 wide, 4096 rows
    // still fit and 4097 do not.
    const uint64_t count = uint64_t{width} * height;
    uint32_t* pixels;
    if (std::max(width, height) > kVxImageMaxSide || count > kVxImageMaxPixelCount || !VxMemoryNewArray(count, pixels))
        return false;
    bitmap = {width, height, VxOwnedBuffer<uint32_t>(pixels)};
    return true;
}

bool VxImageBitmapCopy(const VxImageBitmap& bitmap, VxImageBitmap& copy)
{
    if (!bitmap || !VxImageBitmapCreate(bitmap.width, bitmap.height, copy))
        return false;
    std::memcpy(copy.buffer.get(), bitmap.buffer.get(), bitmap.pixels().size_bytes());
    copy.hasTransparency = bitmap.hasTransparency;
    copy.hasAlpha = bitmap.hasAlpha;
    return true;
}

bool VxImageBitmapCopyRect(const VxImageBitmap& bitmap, VxRectangle rect, VxImageBitmap& copy)
{
    if (!VxImageBitmapCreate(rect.width, rect.height, copy))
        return false;
    // What the rectangle has beyond the bitmap stays clear.
    const Area area(bitmap, rect);
    // Provisional: it makes VxImageBitmapCopyPixels scan the copy even when the source is opaque,
    // and that scan settles both flags.
    copy.hasTransparency = area.width < rect.width || area.height < rect.height;
    VxImageBitmapCopyPixels(bitmap, rect, copy, {0, 0});
    return true;
}

void VxImageBitmapCopyPixels(const VxImageBitmap& source, VxRectangle sourceRect, VxImageBitmap& destination,
                             VxPoint position)
{
    // Raising only the position to 0 keeps the full size: x -3 with width 10 covers columns 0 to
    // 9, not 0 to 6.
    const auto areaAt = [&](const VxImageBitmap& bitmap, int16_t x, int16_t y) {
        return Area(bitmap, {std::max<int16_t>(x, 0), std::max<int16_t>(y, 0), sourceRect.width, sourceRect.height});
    };
    const Area from = areaAt(source, sourceRect.x, sourceRect.y);
    const Area to = areaAt(destination, position.x, position.y);
    for (uint32_t y = 0; y < std::min(from.height, to.height); ++y) {
        std::memmove(destination.row(to.top + y).data() + to.left, source.row(from.top + y).data() + from.left,
                     std::min(from.width, to.width) * sizeof(uint32_t));
    }
    // Opaque pixels over opaque ones need no scan. Otherwise the copy may have brought transparent
    // pixels or overwritten the last of them.
    if (source.hasTransparency || destination.hasTransparency)
        VxImageBitmapCheckTransparency(destination);
}

void VxImageBitmapCopyPremultiplied(const VxImageBitmap& bitmap, VxRectangle rect, void* buffer, size_t stride)
{
    const Area area(bitmap, rect);
    // Without this, a rectangle to the right of the bitmap would wrap the column offset below:
    // left 50 less x 100, in unsigned arithmetic.
    if (area.width == 0)
        return;
    for (uint32_t y = area.top; y < area.top + area.height; ++y) {
        const std::span<const uint32_t> from = bitmap.row(y).subspan(area.left, area.width);
        // The offset counts from the unclipped rectangle: with rect.y -2, bitmap row 0 lands in
        // buffer row 2. Buffer pixels beyond the bitmap are not written.
        auto* to = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(buffer) + (y - rect.y) * stride);
        std::transform(from.begin(), from.end(), to + (area.left - rect.x), VxPixelPremultiply);
    }
}

void VxImageBitmapCheckTransparency(VxImageBitmap& bitmap)
{
    bitmap.hasTransparency = bitmap.hasAlpha = false;
    for (const uint32_t pixel : bitmap.pixels()) {
        // Alpha fills the top bits, so plain comparisons sort pixels into opaque, partial and
        // clear whatever their colour. Only a partial pixel ends the scan early, because it
        // settles both flags.
        if (pixel >= kVxPixelAlphaMask)
            continue;
        bitmap.hasTransparency = true;
        if (pixel > kVxPixelColorMask) {
            bitmap.hasAlpha = true;
            return;
        }
    }
}

void VxImageBitmapClear(VxImageBitmap& bitmap)
{
    VxImageBitmapFill(bitmap, kVxPixelClear);
    bitmap.hasTransparency = true;
}

void VxImageBitmapClearRect(VxImageBitmap& bitmap, VxRectangle rect)
{
    const Area area(bitmap, rect);
    for (uint32_t y = area.top; y < area.top + area.height; ++y)
        std::fill_n(bitmap.row(y).data() + area.left, area.width, kVxPixelClear);
    bitmap.hasTransparency = true;
}

void VxImageBitmapFill(VxImageBitmap& bitmap, uint32_t pixel)
{
    // Leaves both flags alone; a caller whose pixel changes the transparency has to set them.
    std::fill_n(bitmap.buffer.get(), bitmap.pixels().size(), pixel);
}

void VxImageBitmapSetAlpha(VxImageBitmap& bitmap, uint8_t alpha)
{
    for (uint32_t& pixel : bitmap.pixels())
        pixel = VxPixelWithAlpha(pixel, alpha);
    // All pixels now share one alpha, so no scan is needed: 255 sets neither flag, 0 only the
    // first, 128 both.
    bitmap.hasTransparency = alpha < UINT8_MAX;
    bitmap.hasAlpha = alpha > 0 && alpha < UINT8_MAX;
}

uint32_t VxImageBitmapGetPixel(const VxImageBitmap& bitmap, int32_t x, int32_t y)
{
    return contains(bitmap, x, y) ? bitmap.row(y)[x] : kVxPixelClear;
}

void VxImageBitmapSetPixel(VxImageBitmap& bitmap, int32_t x, int32_t y, uint32_t pixel)
{
    if (contains(bitmap, x, y))
        bitmap.row(y)[x] = pixel;
}

void VxImageBitmapPremultiply(VxImageBitmap& bitmap)
{
    // An opaque pixel is the same in both forms, so an opaque bitmap is left as it is.
    if (!bitmap.hasTransparency)
        return;
    for (uint32_t& pixel : bitmap.pixels())
        pixel = VxPixelPremultiply(pixel);
}

void VxImageBitmapUnpremultiply(VxImageBitmap& bitmap)
{
    if (!bitmap.hasTransparency)
        return;
    for (uint32_t& pixel : bitmap.pixels())
        pixel = VxPixelUnpremultiply(pixel);
}

void VxImageBitmapFlip(VxImageBitmap& bitmap, bool horizontally, bool vertically)
{
    for (uint32_t y = 0; horizontally && y < bitmap.height; ++y)
        std::reverse(bitmap.row(y).begin(), bitmap.row(y).end());
    // Swapping stops at half the height, or the rows would be swapped back. Of 5 rows, 0 and 4
    // then 1 and 3 change places, and row 2 stays.
    for (uint32_t y = 0; vertically && y < bitmap.height / 2; ++y)
        std::swap_ranges(bitmap.row(y).begin(), bitmap.row(y).end(), bitmap.row(bitmap.height - 1 - y).begin());
}

bool VxImageBitmapTranspose(const VxImageBitmap& bitmap, VxImageBitmap& transposed)
{
    if (!VxImageBitmapCreate(bitmap.height, bitmap.width, transposed))
        return false;
    // Working in bands keeps the rows being read in the cache.
    constexpr uint32_t kBandHeight = 32;
    // The last band may be shorter: a height of 100 gives three bands of 32 rows and one of 4.
    for (uint32_t top = 0; top < bitmap.height; top += kBandHeight) {
        for (uint32_t x = 0; x < bitmap.width; ++x) {
            for (uint32_t y = top; y < std::min(top + kBandHeight, bitmap.height); ++y)
                transposed.row(x)[y] = bitmap.row(y)[x];
        }
    }
    transposed.hasTransparency = bitmap.hasTransparency;
    transposed.hasAlpha = bitmap.hasAlpha;
    return true;
}
