/*
 * Turns the pixels of an image into cursors and window masks for the window system. Both paths
 * open the content, take the pixels as they are shown and close it again. For a cursor the bitmap
 * is then shrunk, reduced to the colours that are allowed, and handed to the screen device. Custom
 * cursors are kept in two slots that own them, and replacing one also redirects the global cursor
 * pointers before the old cursor is destroyed.
 */
#include "engine/controls/image/image_cursors.h"

#include "engine/controls/image/image.h"
#include "engine/core/defined_above/screen_device.h"
#include "engine/core/services.h"
#include "engine/images/bitmap/quantization.h"
#include "engine/objects/cursor.h"
#include "foundation/numeric.h"
#include "platform/windows/cursor.h"
#include "platform/windows/window_mask.h"

#include <algorithm>
#include <cmath>

namespace {

VxPlatformCursor* customCursor = nullptr;
VxPlatformCursor* customDefaultCursor = nullptr;

// Going through VxCursorReplace also clears the global pointers to these cursors.
const VxShutdownStep kDropCustomCursors{VxShutdownStage::Objects, [] {
                                            VxCursorReplace(customCursor, nullptr);
                                            VxCursorReplace(customDefaultCursor, nullptr);
                                        }};

bool shrinkToCursor(VxImageBitmap& bitmap, VxPoint& hotSpot)
{
    const auto longest = int32_t(std::max(bitmap.width, bitmap.height));
    if (longest <= int32_t(Vxcursormaxsize))
        return true;
    // One factor serves both sides and the hot spot. If the limit were 32, a 128 by 64 image with
    // its hot spot at 64, 32 would become 32 by 16 with 16, 8. The product is 64 bits wide so that
    // it cannot overflow.
    const auto scaled = [&](int64_t length) { return int32_t(length * Vxcursormaxsize / longest); };
    hotSpot = VxUtilMakePoint(scaled(hotSpot.x), scaled(hotSpot.y));
    const VxImageBitmap large = std::move(bitmap);
    // A very thin image would otherwise lose a side: 1000 by 2 with a limit of 32 scales to a
    // height of 0, which is raised to 1.
    return VxImageBitmapResample(large, std::max(scaled(large.width), 1), std::max(scaled(large.height), 1),
                                 VxImageResampleQuality::Nearest, bitmap);
}

bool reduceColors(VxImageBitmap& bitmap)
{
    if (bitmap.hasAlpha && Vxcursorcolors != VxCursorColors::ColorWithAlpha)
        VxImageDitherAlpha(bitmap);
    // This relies on the order of the enumeration: the kinds from Color upwards need no palette.
    if (Vxcursorcolors >= VxCursorColors::Color)
        return true;

    const VxImagePalette palette = Vxcursorcolors == VxCursorColors::BlackAndWhite
                                       ? VxImagePalette{kVxPixelBlack, kVxPixelWhite}
                                       : VxImageMakeOptimalPalette(bitmap, 2);
    VxImageIndexedBitmap indexed;
    return VxImageMapToPalette(bitmap, palette, {.dither = true, .keepTransparency = true}, indexed) &&
           VxImageIndexedBitmapConvertToBitmap(indexed, bitmap);
}

} // namespace

VxPlatformCursor* VxImageCreateCursor(VxImage& image)
{
    image.openImage();
    VxImageBitmap bitmap = image.copyBitmap(false);
    image.closeImage();
    VxPoint hotSpot = image.getHotSpot();
    return bitmap && shrinkToCursor(bitmap, hotSpot) && reduceColors(bitmap)
               ? Vxscreen->createImageCursor(bitmap, hotSpot)
               : nullptr;
}

void VxCursorReplace(VxPlatformCursor*& slot, VxPlatformCursor* cursor)
{
    VxPlatformCursor* old = std::exchange(slot, cursor);
    if (!old)
        return;
    // Both properties may hold the same cursor, so both are checked, and this must happen before
    // it is destroyed.
    for (VxPlatformCursor** user : {&Vxcursor, &Vxdefaultcursor}) {
        if (*user == old)
            *user = cursor;
    }
    Vxscreen->destroyCursor(old);
}

VxPlatformCursor* VxImageSetCustomCursor(VxImage& image, bool isDefault)
{
    VxPlatformCursor* cursor = VxImageCreateCursor(image);
    // If no cursor could be made, the slot keeps its old one.
    if (cursor)
        VxCursorReplace(isDefault ? customDefaultCursor : customCursor, cursor);
    return cursor;
}

std::shared_ptr<VxPlatformWindowMask> VxImageCreateWindowMask(VxImage& image, float scale)
{
    image.openImage();
    // Rounding up keeps a partly covered last pixel: 33 units at a scale of 1.5 make 50 pixels.
    // The bitmap is requested at this same size, so its rows match those of the mask.
    const auto width = VxSaturate<uint16_t>(std::ceil(image.getRect().width * scale));
    const auto height = VxSaturate<uint16_t>(std::ceil(image.getRect().height * scale));
    const VxSharedBitmap bitmap = image.lockBitmap(true, VxImageSize{width, height});
    image.closeImage();
    if (!bitmap)
        return nullptr;

    auto mask = std::make_shared<VxPlatformWindowMask>(width, height);
    for (uint32_t y = 0; y < height; ++y)
        std::ranges::transform(bitmap->row(y), mask->getRaster().row<uint8_t>(y), VxPixelAlpha);
    return mask;
}
