// Bitmaps of palette indices, for the formats that store a palette, and rows of pixels packed several to a byte.

#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/images/bitmap/bitmap.h"
#include "foundation/bytes.h"

constexpr size_t kVxImageMaxPaletteSize = 256;

// Opaque pixels.
using VxImagePalette = std::vector<uint32_t>;

// Every index is inside the palette.
struct VxImageIndexedBitmap {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> indices;
    VxImagePalette palette;
    std::optional<uint8_t> transparentIndex; // Its entry is white.

    VxBytes row(uint32_t y) const { return {indices.data() + size_t{width} * y, width}; }
};

// Makes sure that there is a transparent index. Fails when the palette is full.
[[nodiscard]] bool VxImageIndexedBitmapAddTransparentColor(VxImageIndexedBitmap& indexed);

// Without loss, the colours in the order in which they are met. Fails on partial alpha and on too many colours.
// With `transparentAsZero`, clear pixels take index 0 instead of an entry of their own.
[[nodiscard]] bool VxImageBitmapConvertToIndexed(const VxImageBitmap& bitmap, VxImageIndexedBitmap& indexed,
                                                 bool transparentAsZero = false);
[[nodiscard]] bool VxImageIndexedBitmapConvertToBitmap(const VxImageIndexedBitmap& indexed, VxImageBitmap& bitmap);

// Where in its byte the first of several packed pixels lies.
enum class VxPackingOrder { HighBitsFirst, LowBitsFirst };

// 1, 2, 4 or 8: the fewest bits that can tell so many colours apart.
constexpr unsigned VxImageBitsPerIndex(size_t colorCount)
{
    return colorCount <= 2 ? 1 : colorCount <= 4 ? 2 : colorCount <= 16 ? 4 : 8;
}

// The bytes that hold a row of so many bits, rounded up to a multiple of the alignment.
constexpr size_t VxImageRowSize(uint64_t bitCount, size_t alignment = 1)
{
    return (bitCount + alignment * 8 - 1) / (alignment * 8) * alignment;
}

// The pixel at a position of a packed row, which must be long enough.
constexpr uint8_t VxImageGetPackedPixel(VxBytes row, size_t position, unsigned bits,
                                        VxPackingOrder order = VxPackingOrder::HighBitsFirst)
{
    const unsigned offset = position * bits % 8;
    return row[position * bits / 8] >> (order == VxPackingOrder::LowBitsFirst ? offset : 8 - bits - offset) &
           ((1 << bits) - 1);
}

// Appends a row of `count` pixels, `pixelAt(position)` each, padded with zeros to a multiple of the alignment.
template<typename PixelAt>
void VxImageAppendPackedRow(std::vector<uint8_t>& output, size_t count, unsigned bits, size_t alignment,
                            PixelAt pixelAt, VxPackingOrder order = VxPackingOrder::HighBitsFirst)
{
    const size_t start = output.size();
    output.resize(start + VxImageRowSize(count * bits, alignment));
    for (size_t position = 0; position < count; ++position) {
        const unsigned offset = position * bits % 8;
        output[start + position * bits / 8] |= pixelAt(position)
                                               << (order == VxPackingOrder::LowBitsFirst ? offset : 8 - bits - offset);
    }
}

// Paints the pixels whose bits are set. Rows and columns that the bits do not reach are left alone.
void VxImageBitmapSetPixelsFromBits(VxImageBitmap& bitmap, VxBytes bitRows, size_t rowSize, uint32_t pixel);
