// Images. Nothing is decoded until its size or its pixels are wanted.

#include "engine/core/util/paths.h"
#include "engine/exec/extensions/extensions.h"
#include "engine/images/reps/image_rep.h"
#include "engine/objects/stack/stack.h"
#include "foundation/foundation.h"
#include "modules/canvas/errors.h"
#include "modules/canvas/function_tables.h"
#include "modules/canvas/pixels.h"
#include "modules/canvas/values.h"
#include "vm/instance.h"
#include "vm/modules/support.h"
#include "widget/widget.h"

namespace {

// Takes over the representation and moves it into the new image value. Null stands for failure
// from whichever source, and the caller names the error to throw for it. The image is then left
// unassigned.
void make(VxCanvasImageRef& image, VxImageRepRef representation, VxCanvasError failure)
{
    if (representation != nullptr)
        VxCustomValueMake(image, std::move(representation));
    else
        VxCanvasThrow(failure);
}

// Gives null when there is no current widget, when it has no host, or when the host has no stack.
// Callers must test for that.
VxStack* stackOfCurrentWidget()
{
    const VxWidgetBase* widget = VxWidgetImplementationOf(Vxcurrentwidget);
    const VxWidget* host = widget ? widget->getHost() : nullptr;
    return host ? host->getStack() : nullptr;
}

// An absolute path as it stands. Another beside the stack's file, or failing that in the current folder.
VxImageRepRef VxImageRepGetWithPathRelativeToStack(VxStringRef path, const VxStack& stack)
{
    // Returns at once, so an absolute path that fails is not looked for elsewhere.
    if (VxUtilPathIsAbsolute(path))
        return VxImageRepGetWithPath(path);
    // Falls through to the current folder in two cases: the stack cannot resolve the path, or it
    // can but no image is found there.
    if (VxOwnedString resolved; stack.resolveRelativePath(path, resolved)) {
        if (VxImageRepRef found = VxImageRepGetWithPath(resolved))
            return found;
    }
    return VxImageRepGetWithPath(VxStack::resolveFromCurrentFolder(path));
}

// Joins the two with one slash between them: "/lib/res" and "/img/a.png" give
// "/lib/res/img/a.png". If either is empty, the other comes back unchanged.
VxOwnedString VxEngineResolveModuleResourcePath(VxStringRef resources, VxStringRef relative)
{
    std::string folder = VxStringConvertToUTF8(resources), path = VxStringConvertToUTF8(relative);
    if (!folder.empty() && !path.empty()) {
        // Drops the leading slashes. For a path of slashes alone the search gives npos, and erase
        // then empties the whole path.
        path.erase(0, path.find_first_not_of('/'));
        // A bare drive such as "C:" gets no slash, so "C:" and "a.png" give "C:a.png".
        if (!folder.ends_with('/') && !(folder.size() == 2 && folder[1] == ':'))
            folder += '/';
    }
    return VxStringFromUTF8(folder + path);
}

// On failure this throws and still returns a default size, so the width and height handlers have
// something to assign.
VxImageSize sizeOf(VxCanvasImageRef image)
{
    const std::optional<VxImageSize> size = image->payload->getGeometry();
    if (!size)
        VxCanvasThrow(VxCanvasError::ImageRepGetGeometry);
    return size.value_or(VxImageSize());
}

} // namespace

// Writes the pixels as bytes in the order alpha, red, green, blue on whatever machine. The word
// 0x80102030 becomes the bytes 80 10 20 30.
void VxCanvasCopyPixels(const VxGRaster& raster, VxDataRef& pixels)
{
    // An opaque raster is given full alpha, whatever its top byte holds: 0x00102030 comes out as
    // FF 10 20 30.
    const uint32_t alpha = raster.format == VxGRasterFormat::Opaque ? 0xFF000000 : 0;
    std::vector<uint32_t> words;
    // Widening one side first makes the product a size_t and not a 32-bit number.
    words.reserve(size_t{raster.width} * raster.height);
    for (uint32_t y = 0; y < raster.height; ++y) {
        // Takes just the width of each row, so padding between rows does not reach the result.
        for (const uint32_t pixel : std::span(raster.row(y), raster.width))
            words.push_back(htobe32(pixel | alpha));
    }
    VxModuleFinish(VxDataCreateWithBytes(words.data(), std::span(words).size_bytes(), pixels));
}

VX_EXPORT void VxCanvasImageMakeWithPath(VxStringRef path, VxCanvasImageRef& image)
{
    const VxStack* stack = stackOfCurrentWidget();
    // Without a stack there is nothing to resolve against, so even an absolute path ends in
    // ImageRepReferenced.
    make(image, stack != nullptr ? VxImageRepGetWithPathRelativeToStack(path, *stack) : nullptr,
         VxCanvasError::ImageRepReferenced);
}

VX_EXPORT void VxCanvasImageMakeWithResourceFile(VxStringRef path, VxCanvasImageRef& image)
{
    const VxScriptModule* module = VxScriptGetCurrentModule();
    VxOwnedString resources;
    // Works for a module that has a resource path. A call from elsewhere throws the same error as
    // a file that cannot be found.
    const bool isExtension = module != nullptr && VxExtensionCopyResourcePath(*module, resources);
    make(image, isExtension ? VxImageRepGetWithPath(VxEngineResolveModuleResourcePath(resources, path)) : nullptr,
         VxCanvasError::ImageRepReferenced);
}

VX_EXPORT void VxCanvasImageMakeWithData(VxDataRef data, VxCanvasImageRef& image)
{
    make(image, VxImageRepCreateWithData(data), VxCanvasError::ImageRepData);
}

VX_EXPORT void VxCanvasImageMakeWithPixels(int32_t width, int32_t height, VxDataRef pixels, VxCanvasImageRef& image)
{
    const VxImageSize size{static_cast<uint32_t>(width), static_cast<uint32_t>(height)};
    // The signs are tested on the original integers, as a negative one turns into a large unsigned
    // number. The 64-bit product keeps 65536 by 65536 from wrapping to 0. The limit of 1073741823
    // pixels lets the byte count at 4 bytes each fit in 32 bits, so 32768 by 32768 is just too
    // large.
    const bool isPossible =
        width > 0 && height > 0 && uint64_t{size.width} * size.height <= UINT32_MAX / sizeof(uint32_t);
    make(image, isPossible ? VxImageRepCreateWithPixels(pixels, size, VxImagePixelFormat::Argb, false) : nullptr,
         VxCanvasError::ImageRepPixels);
}

VX_EXPORT void VxCanvasImageMakeWithPixelsWithSizeAsList(VxProperListRef size, VxDataRef pixels,
                                                         VxCanvasImageRef& image)
{
    // The cast holds for a number at a valid index, so this must be called after the length and
    // type tests below.
    const auto side = [&](uint32_t index) {
        return VxNumberFetchAsInteger(static_cast<VxNumberRef>(VxProperListFetchElementAtIndex(size, index)));
    };
    // The order matters: && stops at the first failing test, before side can read a missing or
    // non-numeric element. A size that passes but is too large is refused later with
    // ImageRepPixels.
    if (VxProperListGetLength(size) == 2 && VxProperListIsListOfType(size, VxValueTypeCode::Number) && side(0) > 0 &&
        side(1) > 0)
        VxCanvasImageMakeWithPixels(side(0), side(1), pixels, image);
    else
        VxCanvasThrow(VxCanvasError::ImageSizeListFormat);
}

VX_EXPORT void VxCanvasImageGetWidth(VxCanvasImageRef image, uint32_t& width)
{
    // Asks for the geometry on each call, as nothing is cached here.
    width = sizeOf(image).width;
}

VX_EXPORT void VxCanvasImageGetHeight(VxCanvasImageRef image, uint32_t& height)
{
    height = sizeOf(image).height;
}

VX_EXPORT void VxCanvasImageGetPixels(VxCanvasImageRef image, VxDataRef& pixels)
{
    // The bitmap is held by the if statement, so it stays alive while its raster is copied.
    if (const VxSharedBitmap bitmap = image->payload->lockBitmapFrame(0, 1))
        VxCanvasCopyPixels(VxImageBitmapGetRaster(*bitmap, false), pixels);
    else
        VxCanvasThrow(VxCanvasError::ImageRepLock);
}

namespace {

// The handler that takes its size as a list and the one that takes two integers are separate rows,
// and the first calls the second.
constexpr VxBuiltinFunction kFunctions[] = {
    VX_FOREIGN(VxCanvasImageMakeWithPath, "Path, Image", "ImageMakeFromFile"),
    VX_FOREIGN(VxCanvasImageMakeWithResourceFile, "Path, Image", "ImageMakeFromResourceFile"),
    VX_FOREIGN(VxCanvasImageMakeWithData, "Data, Image", "ImageMakeFromData"),
    VX_FOREIGN(VxCanvasImageMakeWithPixels, "Width, Height, Pixels, Image"),
    VX_FOREIGN(VxCanvasImageMakeWithPixelsWithSizeAsList, "Size, Pixels, Image", "ImageMakeWithPixels"),
    VX_FOREIGN(VxCanvasImageGetWidth, "Image, Width"),
    VX_FOREIGN(VxCanvasImageGetHeight, "Image, Height"),
    VX_FOREIGN(VxCanvasImageGetPixels, "Image, Pixels"),
    VX_ABSENT(VxCanvasImageTransform, void(VxCanvasImageRef&, VxCanvasTransformRef), "inout Image, Transform"),
    VX_ABSENT(VxCanvasImageScale, void(VxCanvasImageRef&, float, float), "inout Image, XScale, YScale"),
    VX_ABSENT(VxCanvasImageRotate, void(VxCanvasImageRef&, float), "inout Image, Degrees"),
    VX_ABSENT(VxCanvasImageCrop, void(VxCanvasImageRef&, VxCanvasRectangleRef), "inout Image, Rectangle"),
};

} // namespace

constinit const std::span<const VxBuiltinFunction> kVxCanvasImageFunctions = kFunctions;
