/*
 * Writes images as bare data without a header: 32-bit pixels in one of four channel orders, or
 * palette indexes packed row by row into as many bits as the palette's size calls for. A bitmap
 * can be converted to indexes on the way, and a false result means that this was not possible.
 */
#include <bit>

#include "engine/images/codecs/image_writers.h"

void VxImageWriteRawPixels(const VxImageBitmap& bitmap, VxImageRawOrder order, std::vector<uint8_t>& output)
{
    // ARGB is the pixel itself and RGBA the pixel turned by a byte; the other two are those backwards.
    const bool isTurned = order == VxImageRawOrder::Rgba || order == VxImageRawOrder::Abgr;
    const bool isBackwards = order == VxImageRawOrder::Bgra || order == VxImageRawOrder::Abgr;
    // For the pixel 0x11223344, Rgba gives the bytes 22 33 44 11 and Abgr the same backwards, 11
    // 44 33 22.
    VxByteWriter writer(output, isBackwards ? std::endian::little : std::endian::big);
    for (const uint32_t pixel : bitmap.pixels())
        writer.write<uint32_t>(isTurned ? std::rotl(pixel, 8) : pixel);
}

void VxImageWritePackedIndices(const VxImageIndexedBitmap& indexed, std::vector<uint8_t>& output)
{
    const unsigned bits = VxImageBitsPerIndex(indexed.palette.size());
    for (uint32_t y = 0; y < indexed.height; ++y)
        VxImageAppendPackedRow(output, indexed.width, bits, 1, [&](size_t x) { return indexed.row(y)[x]; });
}

bool VxImageWritePackedIndicesOfBitmap(const VxImageBitmap& bitmap, std::vector<uint8_t>& output)
{
    VxImageIndexedBitmap indexed;
    if (!VxImageBitmapConvertToIndexed(bitmap, indexed))
        return false;
    VxImageWritePackedIndices(indexed, output);
    return true;
}
