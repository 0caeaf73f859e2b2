/*
 * Moves images between 32-bit pixels and palette indices, and paints pixels from rows of single
 * bits. Going to indices is exact or fails: the palette grows as new colours turn up, and clear
 * pixels share one reserved entry. Going back looks each index up in a padded copy of the palette.
 */
#include "engine/images/bitmap/indexed_bitmap.h"

#include <algorithm>
#include <unordered_map>

bool VxImageIndexedBitmapAddTransparentColor(VxImageIndexedBitmap& indexed)
{
    if (!indexed.transparentIndex && indexed.palette.size() < kVxImageMaxPaletteSize) {
        indexed.transparentIndex = static_cast<uint8_t>(indexed.palette.size());
        indexed.palette.push_back(kVxPixelWhite);
    }
    return indexed.transparentIndex.has_value();
}

bool VxImageBitmapConvertToIndexed(const VxImageBitmap& bitmap, VxImageIndexedBitmap& indexed, bool transparentAsZero)
{
    VxImageIndexedBitmap result{bitmap.width, bitmap.height};
    std::unordered_map<uint32_t, uint8_t> indexOfColor;
    const auto findIndex = [&](uint32_t pixel) -> std::optional<uint8_t> {
        if (VxPixelAlpha(pixel) == 0 && transparentAsZero)
            return 0;
        if (VxPixelAlpha(pixel) == 0)
            return VxImageIndexedBitmapAddTransparentColor(result) ? result.transparentIndex : std::nullopt;
        // Looked up before the size check below, so a full palette still accepts colours it
        // already has. The white transparent entry is not in this map, so opaque white gets an
        // entry of its own.
        if (const auto known = indexOfColor.find(pixel); known != indexOfColor.end())
            return known->second;
        if (VxPixelAlpha(pixel) != UINT8_MAX || result.palette.size() == kVxImageMaxPaletteSize)
            return std::nullopt;
        result.palette.push_back(pixel);
        return indexOfColor[pixel] = static_cast<uint8_t>(result.palette.size() - 1);
    };

    result.indices.reserve(bitmap.pixels().size());
    uint32_t previous = 0;
    std::optional<uint8_t> index;
    for (const uint32_t pixel : bitmap.pixels()) {
        // A run of equal pixels reuses the last answer. The empty index forces a lookup for the
        // first pixel, even when it equals the initial `previous` of 0.
        if (!index || pixel != previous) {
            index = findIndex(pixel);
            if (!index)
                return false;
        }
        result.indices.push_back(*index);
        previous = pixel;
    }
    indexed = std::move(result);
    return true;
}

bool VxImageIndexedBitmapConvertToBitmap(const VxImageIndexedBitmap& indexed, VxImageBitmap& bitmap)
{
    if (!VxImageBitmapCreate(indexed.width, indexed.height, bitmap))
        return false;
    // Padding to 256 entries gives every byte value a colour to look up.
    VxImagePalette colors = indexed.palette;
    colors.resize(kVxImageMaxPaletteSize, kVxPixelClear);
    if (indexed.transparentIndex)
        colors[*indexed.transparentIndex] = kVxPixelClear;
    std::transform(indexed.indices.begin(), indexed.indices.end(), bitmap.buffer.get(),
                   [&](uint8_t index) { return colors[index]; });
    VxImageBitmapCheckTransparency(bitmap);
    return true;
}

void VxImageBitmapSetPixelsFromBits(VxImageBitmap& bitmap, VxBytes bitRows, size_t rowSize, uint32_t pixel)
{
    // A one-byte row reaches 8 columns, so a bitmap 10 wide keeps its last two.
    const size_t width = std::min<size_t>(bitmap.width, rowSize * 8);
    for (uint32_t y = 0; y < bitmap.height && bitRows.size() >= rowSize; ++y, bitRows = bitRows.subspan(rowSize)) {
        for (size_t x = 0; x < width; ++x) {
            if (VxImageGetPackedPixel(bitRows, x, 1))
                bitmap.row(y)[x] = pixel;
        }
    }
}
