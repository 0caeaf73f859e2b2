// Drawing images and callers' pixels.

#include "graphics/context/context_record.h"
#include "graphics/image_record.h"
#include "graphics/pixel_math.h"
#include "graphics/shading/image_shader.h"

namespace {

bool hasArea(const VxGRectangle& rectangle)
{
    return rectangle.width > 0 && rectangle.height > 0;
}

VxGRectangle wholeOf(const VxGRaster& raster)
{
    return VxGIntegerRectangleToRectangle({0, 0, raster.width, raster.height});
}

VxGAffineTransform stretching(const VxGRectangle& from, const VxGRectangle& to)
{
    // Maps the corners of `from` to those of `to`: 10 to 30 onto 100 to 140 gives a scale of 2 and
    // an offset of 100 - 20 = 80. An empty `from` divides by zero, so `drawBitmap` tests for area
    // before it paints anything.
    const float sx = to.width / from.width, sy = to.height / from.height;
    return {sx, 0, 0, sy, to.x - from.x * sx, to.y - from.y * sy};
}

// Whether the source comes out, to the nearest pixel, upright and at its own size.
bool keepsItsSize(const VxGRectangle& source, const VxGAffineTransform& toDevice)
{
    if (toDevice.isTranslation())
        return true;
    const VxGPoint first = VxGPointApplyAffineTransform(source.origin(), toDevice);
    const VxGPoint last = VxGPointApplyAffineTransform({source.right(), source.bottom()}, toDevice);
    const auto round = [](float value) { return std::floor(value + 0.5f); };
    // A width of 10 scaled by 1.02 from 0 ends at 10.2, rounds to 10 and passes. A mirrored image
    // gives a negative difference and fails.
    return toDevice.isAxisAligned() && round(last.x) - round(first.x) == source.width &&
           round(last.y) - round(first.y) == source.height;
}

// Narrows a shape to the shader's alpha. The result is kept in `mask`.
std::optional<VxGCoverage> stencil(const VxGCoverage& shape, const VxGShader& shader, VxGMask& mask)
{
    const VxGBox& box = shape.box;
    if (!mask.reset(box))
        return std::nullopt;
    uint32_t buffer[kVxGMaximumSpanLength];
    for (int32_t y = box.top; y < box.bottom; ++y) {
        // Rows are shaded in pieces because `buffer` holds only one span. What is read is the
        // pointer that `shade` returns.
        for (int32_t x = box.left; x < box.right; x += kVxGMaximumSpanLength) {
            const int32_t count = std::min(box.right - x, kVxGMaximumSpanLength);
            const uint32_t* pixels = shader.shade(x, y, count, buffer);
            std::transform(pixels, pixels + count, mask.at(x, y), VxGPixelAlpha);
        }
    }
    if (shape.mask)
        mask.combine(*shape.mask, [](uint8_t alpha, uint8_t covered) { return VxGDivide255(alpha * covered); });
    return VxGCoverage{box, &mask};
}

void paintBitmap(VxGContext& context, const VxGCoverage& shape, const VxGBitmap& bitmap, VxGImageSampling sampling)
{
    const VxGContextState& state = context.state();
    if (bitmap.format == VxGRasterFormat::Alpha) {
        // This is not the context's scratch mask, because `rasterJob` handed that out and `shape`
        // may still lie in it.
        VxGMask mask;
        return VxGContextPaint(context, stencil(shape, VxGImageShader(bitmap, sampling), mask), state.fill);
    }
    // Opacity goes in as the alpha of the tint, 0.2 as 51. Widening to `VxGColor` before the shift
    // keeps the top bit out of the sign of an `int`.
    sampling.tint = VxGColor{state.alpha()} << 24;
    const VxGImageShader shader(bitmap, sampling);
    context.blit(shape, {.shader = &shader, .blendMode = state.blendMode});
}

void drawBitmap(VxGContext& context, VxGBitmap bitmap, const VxGRectangle& source, const VxGRectangle& destination,
                VxGImageFilter filter)
{
    // Only the part of the source that lies on the bitmap is drawn, but the mapping comes from the
    // whole source, so nothing stretches: a source 20 wide on a bitmap 10 wide, with a destination
    // 40 wide, paints 20.
    const VxGRectangle shown = VxGRectangleIntersection(source, wholeOf(bitmap));
    const VxGBox area = VxGBox::of(VxGRectangleGetIntegerBounds(shown)).intersection(bitmap.bounds());
    const VxGAffineTransform toUserSpace = stretching(source, destination);
    const VxGAffineTransform toDevice = VxGAffineTransformConcat(context.view().transform, toUserSpace);
    const std::optional<VxGMatrix> fromDevice = VxGMatrix::of(toDevice).inverted();
    if (!hasArea(source) || !hasArea(destination) || area.isEmpty() || !fromDevice)
        return;

    // Interpolation has nothing to add at the same size. None also gives hard edges below, where
    // antialiasing depends on the filter and not on the state. Filter values past High are treated
    // as None.
    if (keepsItsSize(source, toDevice) || filter > VxGImageFilter::High)
        filter = VxGImageFilter::None;
    const std::optional<VxGCoverage> shape =
        VxGRasterizeRectangle(shown == source ? destination : VxGRectangleApplyAffineTransform(shown, toUserSpace),
                              context.rasterJob(filter >= VxGImageFilter::Medium));
    // A snapshot of the layer itself would change while it is being read.
    const bool isTarget = bitmap.pixels == context.layer().bitmap.pixels;
    // The call reads from a temporary because `bitmap` is also where the copy goes. A missing
    // shape or a failed copy makes the context invalid.
    context.isValid = shape && (!isTarget || VxGRasterToBitmap(VxGBitmap(bitmap), VxGImportMode::Copy, bitmap));
    if (context.isValid && !shape->box.isEmpty()) {
        paintBitmap(context, *shape, bitmap,
                    {.area = area, .fromDevice = *fromDevice, .interpolates = filter != VxGImageFilter::None});
    }
}

} // namespace

void VxGContextDrawImage(VxGContextRef context, VxGImageRef image, const VxGRectangle& destination,
                         VxGImageFilter filter)
{
    if (VxGImageIsValid(image))
        VxGContextDrawRectOfImage(context, image, wholeOf(image->bitmap), destination, filter);
}

void VxGContextDrawRectOfImage(VxGContextRef context, VxGImageRef image, const VxGRectangle& source,
                               const VxGRectangle& destination, VxGImageFilter filter)
{
    if (VxGContextIsValid(context) && VxGImageIsValid(image))
        drawBitmap(*context, image->bitmap, source, destination, filter);
}

void VxGContextDrawPixels(VxGContextRef context, const VxGRaster& raster, const VxGRectangle& destination,
                          VxGImageFilter filter)
{
    if (!VxGContextIsValid(context))
        return;
    VxGBitmap bitmap;
    // Unlike an invalid image, which is just ignored, a raster that cannot be used makes the
    // context invalid.
    context->isValid = VxGRasterToBitmap(raster, VxGImportMode::Borrow, bitmap);
    // The size comes from `raster`, as `bitmap` is moved away in the same call.
    if (context->isValid)
        drawBitmap(*context, std::move(bitmap), wholeOf(raster), destination, filter);
}
