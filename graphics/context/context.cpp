// The life of a context, its stack of states, its transform and its clip.

#include "graphics/context/context_record.h"
#include "graphics/effects/blur.h"
#include "graphics/image_record.h"
#include "graphics/kit/pixel_set.h"

namespace {

VxGRasterFormat formatFor(bool hasAlpha)
{
    return hasAlpha ? VxGRasterFormat::Premultiplied : VxGRasterFormat::Opaque;
}

// The budget bounds one drawing, not the life of the context: a canvas that a script keeps is drawn into again and
// again, and each time its pixels are taken the shadows and glows of the next drawing are paid for afresh.
void renewBlurBudget(VxGContext& context)
{
    context.blurBudget = VxGBlurBudgetOfContext(context.layers.front().bitmap.bounds().area());
}

VxGOwnedContext createOn(const VxGBitmap& bitmap)
{
    // `adopted` takes over the reference that a new record starts with, so nothing is retained
    // here. Both stacks get their first entry before the budget is worked out, because that reads
    // the bottom layer.
    VxGOwnedContext context = VxGOwnedContext::adopted(new VxGContext);
    context->states.emplace_back();
    context->layers.push_back({.bitmap = bitmap, .view = {.clip = VxGClip(bitmap.bounds())}});
    renewBlurBudget(*context);
    return context;
}

} // namespace

bool VxGContextCreate(uint32_t width, uint32_t height, bool hasAlpha, VxGOwnedContext& context)
{
    VxGBitmap bitmap;
    if (!VxGBitmapCreate(formatFor(hasAlpha), width, height, bitmap))
        return false;
    context = createOn(bitmap);
    return true;
}

bool VxGContextCreateWithRaster(const VxGRaster& raster, VxGOwnedContext& context)
{
    VxGBitmap bitmap;
    if (!VxGRasterToBitmap(raster, VxGImportMode::Borrow, bitmap))
        return false;
    context = createOn(bitmap);
    return true;
}

bool VxGContextCreateWithPixels(uint32_t width, uint32_t height, uint32_t stride, void* pixels, bool hasAlpha,
                                VxGOwnedContext& context)
{
    return VxGContextCreateWithRaster({formatFor(hasAlpha), width, height, stride, pixels}, context);
}

VxGContextRef VxGContextRetain(VxGContextRef context)
{
    if (context)
        ++context->references;
    return context;
}

void VxGContextRelease(VxGContextRef context)
{
    // The count is a plain integer, so one context must not be retained or released on two threads
    // at once.
    if (context && --context->references == 0)
        delete context;
}

bool VxGContextIsValid(VxGContextRef context)
{
    return context && context->isValid;
}

void* VxGContextGetPixelPtr(VxGContextRef context)
{
    return context ? context->layers.front().bitmap.pixels : nullptr;
}

uint32_t VxGContextGetWidth(VxGContextRef context)
{
    return context ? context->layers.front().bitmap.width : 0;
}

uint32_t VxGContextGetHeight(VxGContextRef context)
{
    return context ? context->layers.front().bitmap.height : 0;
}

bool VxGContextCopyImage(VxGContextRef context, VxGOwnedImage& image)
{
    if (!VxGContextIsValid(context))
        return false;
    // The image shares the top layer's pixels, which is why `drawBitmap` copies an image that
    // turns out to be its own target. The budget is renewed from the size of the bottom layer,
    // even while others are open.
    image = VxGImageCreateWithBitmap(context->layer().bitmap);
    renewBlurBudget(*context);
    return true;
}

void VxGContextSave(VxGContextRef context)
{
    if (!VxGContextIsValid(context))
        return;
    // The view is saved on the layer and the state on the context, because a transform and clip
    // are in the pixels of one layer, while the settings carry over into the next.
    context->layer().savedViews.push_back(context->view());
    context->states.push_back(context->state());
}

void VxGContextRestore(VxGContextRef context)
{
    if (!VxGContextIsValid(context))
        return;
    if (context->states.size() == 1) {
        context->isValid = false;
        return;
    }

    VxGContextLayer& layer = context->layer();
    // A restore too many inside a layer is forgiven: with `firstState` 1 and two states, 2 - 1 > 1
    // is false, so the layer keeps its own state, and its first saved view brings back the
    // transform and clip it began with. On the bottom layer the same call has already failed
    // above.
    if (context->states.size() - 1 > layer.firstState)
        context->states.pop_back();
    if (!layer.savedViews.empty()) {
        layer.view = std::move(layer.savedViews.back());
        layer.savedViews.pop_back();
    }
}

void VxGContextConcatCTM(VxGContextRef context, const VxGAffineTransform& transform)
{
    // The new transform reaches a point first and the earlier one after it: a translation by 10
    // followed by a scale of 2 takes x = 3 to 3 * 2 + 10 = 16.
    if (VxGContextIsValid(context))
        context->view().transform = VxGAffineTransformConcat(context->view().transform, transform);
}

void VxGContextTranslateCTM(VxGContextRef context, float tx, float ty)
{
    VxGContextConcatCTM(context, VxGAffineTransformMakeTranslation(tx, ty));
}

void VxGContextScaleCTM(VxGContextRef context, float sx, float sy)
{
    VxGContextConcatCTM(context, VxGAffineTransformMakeScale(sx, sy));
}

void VxGContextResetCTM(VxGContextRef context)
{
    if (VxGContextIsValid(context))
        context->view().transform = VxGAffineTransformMakeIdentity();
}

VxGAffineTransform VxGContextGetDeviceTransform(VxGContextRef context)
{
    return context ? context->view().transform : VxGAffineTransformMakeIdentity();
}

void VxGContextSetClipToRect(VxGContextRef context, const VxGRectangle& rectangle)
{
    if (VxGContextIsValid(context))
        context->view().clip = VxGClip(context->layer().bitmap.bounds());
    VxGContextClipToRect(context, rectangle);
}

void VxGContextClipToRect(VxGContextRef context, const VxGRectangle& rectangle)
{
    if (!VxGContextIsValid(context))
        return;
    std::optional<VxGCoverage> shape = VxGCoverage{};
    // A size that is zero, negative or NaN fails this test and keeps the empty shape, so the clip
    // closes instead of staying as it was.
    if (rectangle.width > 0 && rectangle.height > 0)
        shape = VxGRasterizeRectangle(rectangle, context->rasterJob(context->state().antialias));
    context->isValid = shape && context->view().clip.intersect(*shape);
}

void VxGContextClipToRegion(VxGContextRef context, VxGRegionRef region)
{
    if (!VxGContextIsValid(context) || !region)
        return;
    auto& [transform, clip] = context->view();
    // Under the identity the region's pixels are device pixels already. Otherwise they are
    // transformed only within the clip's bounds, as nothing beyond them could survive the
    // intersection.
    if (transform.isIdentity())
        clip.intersect(region->pixels);
    else
        clip.intersect(region->pixels.transformed(transform, clip.bounds()));
}

VxGRectangle VxGContextGetClipBounds(VxGContextRef context)
{
    const VxGAffineTransform inverse = VxGAffineTransformInvert(VxGContextGetDeviceTransform(context));
    // A transform that flattens space has no finite inverse, and the answer is an empty rectangle.
    // Under a scale of 2, device bounds 100 wide come back as 50.
    if (!VxGAffineTransformIsFinite(inverse))
        return {};
    return VxGRectangleApplyAffineTransform(VxGContextGetDeviceClipBounds(context), inverse);
}

VxGRectangle VxGContextGetDeviceClipBounds(VxGContextRef context)
{
    return context ? VxGIntegerRectangleToRectangle(context->view().clip.bounds().rectangle()) : VxGRectangle{};
}
