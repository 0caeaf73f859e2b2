// The settings of the current drawing state.

#include "graphics/context/context_record.h"
#include "graphics/shading/gradient_shader.h"

namespace {

float clampedToUnit(float value)
{
    // Every comparison with NaN is false, so NaN gives 0 just as a negative value does. For
    // example, -0.5 gives 0, 0.3 stays and 7 gives 1.
    return value > 0 ? std::min(value, 1.0f) : 0;
}

void setColor(VxGPaintSettings& settings, VxGColor color)
{
    // VxGContextPaint looks for a pattern or gradient before it uses the plain colour. If the old
    // shading stayed, a new colour would only tint the pattern or have no effect on the gradient.
    settings.shading = {};
    settings.color = color;
}

void setPaintStyle(VxGPaintSettings& settings, VxGPaintStyle style)
{
    // The style counts only for a plain colour, so the shading has to go here too. The colour set
    // earlier is kept.
    settings.shading = {};
    settings.style = style;
}

// Leaves the colour alone, and that colour becomes the tint. To tint a pattern, set the colour
// first: setting it afterwards removes the pattern.
void setPattern(VxGPaintSettings& settings, VxGImageRef image, const VxGAffineTransform& transform,
                VxGImageFilter filter)
{
    // An image that is not valid also removes the previous shading, so painting falls back to the
    // plain colour and not to the old pattern.
    if (VxGImageIsValid(image))
        settings.shading = VxGPattern{VxGOwnedImage::retained(image), transform, filter};
    else
        settings.shading = {};
}

void setGradient(VxGPaintSettings& settings, VxGGradient gradient)
{
    // Copies of the settings share one gradient through the pointer, which is sound because it is
    // const. Without stops there is nothing to shade with, and the plain colour is used again.
    if (!gradient.stops.empty())
        settings.shading = std::make_shared<const VxGGradient>(std::move(gradient));
    else
        settings.shading = {};
}

} // namespace

VxGColor VxGColorMakeRGBA(float red, float green, float blue, float alpha)
{
    // Truncates and does not round, so 0.5 gives 127. Clamping first keeps each component within
    // its own byte: red 1, green 0.5, blue 0 and alpha 1 make 0xFFFF7F00. The result is not
    // premultiplied.
    const auto byte = [](float component) { return static_cast<uint32_t>(clampedToUnit(component) * 255); };
    return byte(alpha) << 24 | byte(red) << 16 | byte(green) << 8 | byte(blue);
}

void VxGContextSetOpacity(VxGContextRef context, float opacity)
{
    if (VxGContextIsValid(context))
        context->state().opacity = clampedToUnit(opacity);
}

void VxGContextSetBlendMode(VxGContextRef context, VxGBlendMode mode)
{
    // Read when painting, so it also applies to a path that is already pending.
    if (VxGContextIsValid(context))
        context->state().blendMode = mode;
}

void VxGContextSetFlatness(VxGContextRef context, float flatness)
{
    // Stored as given: unlike the opacity, it is not clamped here.
    if (VxGContextIsValid(context))
        context->state().flatness = flatness;
}

void VxGContextSetShouldAntialias(VxGContextRef context, bool antialias)
{
    // Also decides whether VxGContextStroke widens a stroke of width 1.
    if (VxGContextIsValid(context))
        context->state().antialias = antialias;
}

void VxGContextSetFillColor(VxGContextRef context, VxGColor color)
{
    if (VxGContextIsValid(context))
        setColor(context->state().fill, color);
}

void VxGContextSetFillRGBAColor(VxGContextRef context, float red, float green, float blue, float alpha)
{
    VxGContextSetFillColor(context, VxGColorMakeRGBA(red, green, blue, alpha));
}

void VxGContextSetFillPaintStyle(VxGContextRef context, VxGPaintStyle style)
{
    if (VxGContextIsValid(context))
        setPaintStyle(context->state().fill, style);
}

void VxGContextSetFillPattern(VxGContextRef context, VxGImageRef image, const VxGAffineTransform& transform,
                              VxGImageFilter filter)
{
    if (VxGContextIsValid(context))
        setPattern(context->state().fill, image, transform, filter);
}

void VxGContextSetFillGradient(VxGContextRef context, VxGGradientFunction function, std::span<const float> offsets,
                               std::span<const VxGColor> colors, bool mirror, bool wrap, uint32_t repeats,
                               const VxGAffineTransform& transform, VxGImageFilter filter)
{
    // The stops are made only for a valid context. If none come out of the offsets and colours,
    // the fill returns to its plain colour.
    if (VxGContextIsValid(context))
        setGradient(context->state().fill,
                    {function, VxGGradientMakeStops(offsets, colors), mirror, wrap, repeats, transform, filter});
}

void VxGContextSetFillRule(VxGContextRef context, VxGFillRule rule)
{
    if (VxGContextIsValid(context))
        context->state().fillRule = rule;
}

// Fill and stroke have separate settings, so this leaves the fill's colour and shading as they
// were.
void VxGContextSetStrokeColor(VxGContextRef context, VxGColor color)
{
    if (VxGContextIsValid(context))
        setColor(context->state().stroke, color);
}

void VxGContextSetStrokeRGBAColor(VxGContextRef context, float red, float green, float blue, float alpha)
{
    VxGContextSetStrokeColor(context, VxGColorMakeRGBA(red, green, blue, alpha));
}

void VxGContextSetStrokePaintStyle(VxGContextRef context, VxGPaintStyle style)
{
    if (VxGContextIsValid(context))
        setPaintStyle(context->state().stroke, style);
}

void VxGContextSetStrokePattern(VxGContextRef context, VxGImageRef image, const VxGAffineTransform& transform,
                                VxGImageFilter filter)
{
    if (VxGContextIsValid(context))
        setPattern(context->state().stroke, image, transform, filter);
}

void VxGContextSetStrokeGradient(VxGContextRef context, VxGGradientFunction function, std::span<const float> offsets,
                                 std::span<const VxGColor> colors, bool mirror, bool wrap, uint32_t repeats,
                                 const VxGAffineTransform& transform, VxGImageFilter filter)
{
    if (VxGContextIsValid(context))
        setGradient(context->state().stroke,
                    {function, VxGGradientMakeStops(offsets, colors), mirror, wrap, repeats, transform, filter});
}

void VxGContextSetStrokeWidth(VxGContextRef context, float width)
{
    // Keeps the exact value. The slight widening of a smooth stroke of width 1 happens on a copy
    // when it is drawn.
    if (VxGContextIsValid(context))
        context->state().pen.width = width;
}

void VxGContextSetStrokeMiterLimit(VxGContextRef context, float limit)
{
    if (VxGContextIsValid(context))
        context->state().pen.miterLimit = limit;
}

void VxGContextSetStrokeJoinStyle(VxGContextRef context, VxGJoinStyle style)
{
    if (VxGContextIsValid(context))
        context->state().pen.join = style;
}

void VxGContextSetStrokeCapStyle(VxGContextRef context, VxGCapStyle style)
{
    if (VxGContextIsValid(context))
        context->state().pen.cap = style;
}

void VxGContextSetStrokeDashes(VxGContextRef context, float phase, std::span<const float> lengths)
{
    // Replaces the whole dash pattern, phase included.
    if (VxGContextIsValid(context))
        context->state().pen.dashes = VxGDashesCreate(phase, lengths);
}
