/*
 * Puts bitmaps behind reference-counted handles and answers queries about them. The three raster
 * creators differ only in their import mode: each turns the raster into a bitmap and moves that
 * into a new image. Queries treat a null image as one without pixels.
 */
#include "graphics/image.h"

#include "graphics/image_record.h"
#include "graphics/pixel_math.h"

namespace {

// The handle is assigned only on success, so a refused raster leaves the caller's image as it was.
bool import(const VxGRaster& raster, VxGImportMode mode, VxGOwnedImage& image)
{
    VxGBitmap bitmap;
    if (!VxGRasterToBitmap(raster, mode, bitmap))
        return false;
    image = VxGImageCreateWithBitmap(std::move(bitmap));
    return true;
}

} // namespace

VxGOwnedImage VxGImageCreateWithBitmap(VxGBitmap bitmap)
{
    // A new record already counts one reference, which the owner takes over. Retaining it here
    // would keep the count from ever reaching zero.
    return VxGOwnedImage::adopted(new VxGImage{std::move(bitmap)});
}

bool VxGImageCreateWithRaster(const VxGRaster& raster, VxGOwnedImage& image)
{
    return import(raster, VxGImportMode::Copy, image);
}

bool VxGImageCreateWithRasterNoCopy(const VxGRaster& raster, VxGOwnedImage& image)
{
    return import(raster, VxGImportMode::Borrow, image);
}

bool VxGImageCreateWithRasterAndRelease(const VxGRaster& raster, VxGOwnedImage& image)
{
    // A raster is refused before its pixels are taken over, so on failure the caller still has to
    // free them.
    return import(raster, VxGImportMode::Adopt, image);
}

VxGImageRef VxGImageRetain(VxGImageRef image)
{
    if (image)
        ++image->references;
    return image;
}

void VxGImageRelease(VxGImageRef image)
{
    // The atomic decrement yields the new count, so just one of several concurrent releases sees
    // zero and deletes.
    if (image && --image->references == 0)
        delete image;
}

bool VxGImageIsValid(VxGImageRef image)
{
    return image != nullptr;
}

uint32_t VxGImageGetWidth(VxGImageRef image)
{
    return image ? image->bitmap.width : 0;
}

uint32_t VxGImageGetHeight(VxGImageRef image)
{
    return image ? image->bitmap.height : 0;
}

bool VxGImageGetRaster(VxGImageRef image, VxGRaster& raster)
{
    // Copies only the raster part, without a share in the storage.
    if (image)
        raster = image->bitmap;
    return image != nullptr;
}

bool VxGImageGetPixel(VxGImageRef image, uint32_t x, uint32_t y, uint32_t& pixel)
{
    // A null image has size 0 and fails here, which guards the dereference below.
    if (x >= VxGImageGetWidth(image) || y >= VxGImageGetHeight(image))
        return false;
    const VxGBitmap& bitmap = image->bitmap;
    pixel = bitmap.format == VxGRasterFormat::Alpha ? bitmap.row<uint8_t>(y)[x] : bitmap.row(y)[x];
    return true;
}

bool VxGImageIsOpaque(VxGImageRef image)
{
    return image && image->bitmap.format == VxGRasterFormat::Opaque;
}

bool VxGImageHasPartialTransparency(VxGImageRef image)
{
    // The alpha bytes of an opaque image are meaningless and must not be scanned.
    if (!image || VxGImageIsOpaque(image))
        return false;
    const VxGBitmap& bitmap = image->bitmap;
    if (bitmap.format == VxGRasterFormat::Alpha)
        return true;

    const auto isPartial = [](uint32_t pixel) { return VxGPixelAlpha(pixel) != 0 && VxGPixelAlpha(pixel) != 255; };
    // With zero width the pixels may be null, so no row is formed.
    for (uint32_t y = 0; bitmap.width != 0 && y < bitmap.height; ++y) {
        if (std::any_of(bitmap.row(y), bitmap.row(y) + bitmap.width, isPartial))
            return true;
    }
    return false;
}
