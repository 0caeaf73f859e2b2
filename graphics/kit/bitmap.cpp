/*
 * Allocates pixel buffers and turns a caller's raster into a bitmap that borrows, adopts or copies
 * its pixels. An import first checks the raster, then sets up the bitmap, then settles ownership,
 * and converts the pixels last. Owned storage is released with std::free.
 */
#include "graphics/kit/bitmap.h"

#include <cstdlib>
#include <cstring>

#include "graphics/pixel_math.h"

using enum VxGRasterFormat;

namespace {

size_t pixelSize(VxGRasterFormat format)
{
    return format == Alpha ? sizeof(uint8_t) : sizeof(uint32_t);
}

bool hasUsableSize(uint32_t width, uint32_t height)
{
    // Keeps the bounds of a bitmap within the range of VxGBox.
    return width <= VxGBox::kLimit && height <= VxGBox::kLimit;
}

bool isWellFormed(const VxGRaster& raster)
{
    if (raster.format > Alpha || !hasUsableSize(raster.width, raster.height))
        return false;
    // An empty raster needs neither pixels nor a valid stride.
    if (raster.width == 0 || raster.height == 0)
        return true;
    const size_t size = pixelSize(raster.format);
    // Rows must hold whole pixels at whole-pixel steps: at 3 pixels of 4 bytes, a stride of 16
    // passes, while 8 is too short and 14 isn't a multiple of 4.
    return raster.pixels && raster.stride >= raster.width * size && raster.stride % size == 0;
}

void convertRows(const VxGRaster& source, const VxGRaster& destination)
{
    for (uint32_t y = 0; source.width != 0 && y < source.height; ++y) {
        // Source and destination may be the same pixels here, as each is read before it is
        // written.
        if (source.format == Unpremultiplied)
            std::transform(source.row(y), source.row(y) + source.width, destination.row(y), VxGPixelPremultiply);
        else
            std::memcpy(destination.row<uint8_t>(y), source.row<uint8_t>(y), source.width * pixelSize(source.format));
    }
}

} // namespace

bool VxGBitmapCreate(VxGRasterFormat format, uint32_t width, uint32_t height, VxGBitmap& bitmap)
{
    const size_t stride = width * pixelSize(format);
    if (!hasUsableSize(width, height) || stride * height > kVxGMaximumBufferSize)
        return false;
    // Asks for at least one byte, because calloc may return null for none and that would look like
    // a failure.
    void* pixels = std::calloc(std::max<size_t>(stride * height, 1), 1);
    if (!pixels)
        return false;
    bitmap = {{format, width, height, static_cast<uint32_t>(stride), pixels}, {pixels, std::free}};
    return true;
}

bool VxGRasterToBitmap(const VxGRaster& raster, VxGImportMode mode, VxGBitmap& bitmap)
{
    if (!isWellFormed(raster))
        return false;

    const bool converts = raster.format == Unpremultiplied;
    // Borrowed pixels must not be altered, so converting them needs a copy; adopted ones can be
    // converted in place.
    const bool copies = mode == VxGImportMode::Copy || (converts && mode == VxGImportMode::Borrow);
    const VxGRasterFormat format = converts ? Premultiplied : raster.format;
    if (!copies)
        bitmap = {{format, raster.width, raster.height, raster.stride, raster.pixels}, nullptr};
    else if (!VxGBitmapCreate(format, raster.width, raster.height, bitmap))
        return false;

    // Ownership passes only now, when nothing below can fail.
    if (mode == VxGImportMode::Adopt)
        bitmap.storage = {raster.pixels, std::free};
    if (copies || converts)
        convertRows(raster, bitmap);
    return true;
}
