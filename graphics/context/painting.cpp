// Filling and stroking.

#include "graphics/context/context_record.h"
#include "graphics/image_record.h"
#include "graphics/pixel_math.h"
#include "graphics/shading/gradient_shader.h"
#include "graphics/shading/image_shader.h"

namespace {

// What a smooth stroke of width 1 is drawn with.
constexpr float kSmoothUnitWidth = 1.01f;

// The colour goes to the shader as a tint, so unlike a plain colour in VxGContextPaint it is not
// premultiplied here.
void paintPattern(VxGContext& context, const VxGCoverage& shape, const VxGPattern& pattern, VxGColor color)
{
    const VxGBitmap& bitmap = pattern.image->bitmap;
    // The context's transform is read when painting, not when the pattern was set, so changing the
    // view in between moves the pattern too.
    const VxGAffineTransform toDevice = VxGAffineTransformConcat(context.view().transform, pattern.transform);
    // A transform that flattens the plane, such as a scale of 0 in x, has no inverse. Nothing is
    // painted then, but the context stays valid.
    const std::optional<VxGMatrix> fromDevice = VxGMatrix::of(toDevice).inverted();
    if (!fromDevice || bitmap.bounds().isEmpty())
        return;
    const VxGImageShader shader(bitmap,
                                {.area = bitmap.bounds(),
                                 .fromDevice = *fromDevice,
                                 .repeats = true,
                                 .interpolates = !toDevice.isTranslation() && pattern.filter != VxGImageFilter::None,
                                 .tint = color});
    // The paint holds a bare pointer to the shader, which lives on the stack until this function
    // returns.
    context.blit(shape, {.shader = &shader, .blendMode = context.state().blendMode});
}

void paintGradient(VxGContext& context, const VxGCoverage& shape, const VxGGradient& gradient)
{
    if (!gradient.canBeDrawn())
        return;
    const VxGGradientShader shader(gradient, context.view().transform, VxGContextGetClipBounds(&context));
    context.blit(shape, {.shader = &shader, .blendMode = context.state().blendMode});
}

// Clearing the flag makes a path good for one fill or stroke: a second one finds nothing pending
// and returns. The outline itself is kept until the next path begins, so the callers can still
// read it.
bool takePendingPath(VxGContextRef context)
{
    return VxGContextIsValid(context) && std::exchange(context->isPathPending, false);
}

} // namespace

void VxGContextPaint(VxGContext& context, const std::optional<VxGCoverage>& shape, const VxGPaintSettings& settings)
{
    // No shape at all makes the context not valid, while an empty one merely paints nothing.
    context.isValid = shape.has_value();
    if (!shape || shape->box.isEmpty())
        return;
    if (const auto* pattern = std::get_if<VxGPattern>(&settings.shading))
        return paintPattern(context, *shape, *pattern, settings.color);
    if (const auto* gradient = std::get_if<std::shared_ptr<const VxGGradient>>(&settings.shading))
        return paintGradient(context, *shape, **gradient);
    context.blit(*shape, {.color = VxGPixelPremultiply(settings.color),
                          .blendMode = context.state().blendMode,
                          .isStippled = settings.style == VxGPaintStyle::Stippled});
}

void VxGContextFill(VxGContextRef context)
{
    if (!takePendingPath(context))
        return;
    const VxGContextState& state = context->state();
    const VxGRasterJob job = context->rasterJob(state.antialias);
    VxGContextPaint(*context, VxGRasterizeFill(context->path.outline, state.fillRule, job), state.fill);
}

void VxGContextStroke(VxGContextRef context)
{
    if (!takePendingPath(context))
        return;
    const VxGContextState& state = context->state();
    // A copy, so that the widening below does not change the width in the drawing state. Widths
    // other than exactly 1 are stroked as they are.
    VxGPen pen = state.pen;
    if (pen.width == 1 && state.antialias)
        pen.width = kSmoothUnitWidth;
    const VxGRasterJob job = context->rasterJob(state.antialias);
    VxGContextPaint(*context, VxGRasterizeStroke(context->path.outline, pen, job), state.stroke);
}
