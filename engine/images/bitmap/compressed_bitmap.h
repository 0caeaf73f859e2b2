// An image's content as stack files hold it: the bytes of an image file, or the engine's own run-length form.
//
// The run-length form depends on the number of colours: with none, `data` holds 32-bit pixels; with up to eight there
// is a plane of bits for each; with more, `data` holds palette indices. A mask of bits says which pixels are opaque,
// so partial alpha does not survive.

#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/util/color.h"
#include "engine/images/bitmap/indexed_bitmap.h"

// The values are bits of the image's flags in stack files.
enum class VxImageCompression : uint32_t {
    RunLength = 0,
    Gif = 0x20000,
    Jpeg = 0x40000,
    Png = 0x60000,
    Picture = 0x400000
};

constexpr size_t kVxImageMaxPlaneCount = 8;

struct VxImageCompressedBitmap {
    VxImageCompression compression = VxImageCompression::RunLength;
    uint32_t width = 0; // Image files carry their own size.
    uint32_t height = 0;
    std::vector<uint8_t> data;
    std::vector<VxColor> colors;
    std::vector<std::vector<uint8_t>> planes;
    std::vector<uint8_t> mask;
};

VxImageCompressedBitmap VxImageCompressBitmapRle(const VxImageBitmap& bitmap);
VxImageCompressedBitmap VxImageCompressIndexedRle(const VxImageIndexedBitmap& indexed);
// Pixels that the data does not reach are 0, before the mask is applied.
[[nodiscard]] bool VxImageDecompressBitmapRle(const VxImageCompressedBitmap& compressed, VxImageBitmap& bitmap);

// Packets of a control byte and data: from 128 up it repeats one element, below that it counts literal ones.
std::vector<uint8_t> VxImageRleEncodeBytes(VxBytes bytes);
std::vector<uint8_t> VxImageRleEncodeWords(std::span<const uint32_t> words);
