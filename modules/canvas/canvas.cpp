/*
 * Keeps a readable copy of the drawing state beside a graphics context and sends it on lazily.
 * Setters write through change, which marks a part of the state; applyState later sends just the
 * marked parts, so it has to run before anything is drawn. Saves and layers share one stack, and
 * pop brings the earlier state back and marks all parts again. Transforms go to the context at
 * once instead. VxCurrentCanvasScope lends a canvas to modules for a while and detaches it before
 * it restores the context.
 */
#include "modules/canvas/canvas.h"

#include <cmath>
#include <vector>

#include "engine/drawing/fonts/font.h"
#include "engine/images/reps/image_rep.h"
#include "foundation/foundation.h"
#include "graphics/context.h"
#include "graphics/path.h"
#include "modules/canvas/lists.h"
#include "modules/canvas/names.h"

namespace {

void applyColor(VxGContextRef context, VxCanvasColor color)
{
    VxGContextSetFillRGBAColor(context, color.red, color.green, color.blue, color.alpha);
    VxGContextSetStrokeRGBAColor(context, color.red, color.green, color.blue, color.alpha);
}

void applyPattern(VxGContextRef context, const VxCanvasPattern& pattern, VxGImageFilter filter)
{
    // The pattern's own transform counts too: a pattern scaled by 2 on a device scaled by 2 asks
    // for a density of 4.
    const float density =
        VxCanvasDensityOf(VxGAffineTransformConcat(pattern.transform, VxGContextGetDeviceTransform(context)));
    const std::optional<VxImageFrame> frame = pattern.image->lockImageFrame(0, density);
    if (!frame)
        return;
    // The frame is measured in its own pixels, so it is scaled back to the image's units: with an
    // xScale of 2, a frame 200 pixels wide covers 100 units.
    const VxGAffineTransform transform =
        VxGAffineTransformConcat(pattern.transform, VxGAffineTransformMakeScale(1 / frame->xScale, 1 / frame->yScale));
    applyColor(context, {}); // Or the alpha of an earlier paint would fade the pattern.
    VxGContextSetFillPattern(context, frame->image, transform, filter);
    VxGContextSetStrokePattern(context, frame->image, transform, filter);
}

void applyGradient(VxGContextRef context, const VxCanvasGradient& gradient)
{
    // A negative kind would become a huge number in the cast, so one comparison covers both ends.
    // hasPaint makes the same test to skip paths and text, but images are drawn without asking it,
    // so applyState can still come here.
    if (static_cast<size_t>(gradient.function) >= std::size(kVxCanvasGradientTypeNames))
        return applyColor(context, {.alpha = 0});

    std::vector<float> offsets;
    std::vector<VxGColor> colors;
    for (const VxValueRef element : VxProperListGetElements(gradient.ramp)) {
        // The cast is unchecked: each element of the ramp has to be a gradient stop.
        const VxCanvasGradientStop& stop = static_cast<VxCanvasGradientStopRef>(element)->payload;
        offsets.push_back(stop.offset);
        colors.push_back(stop.color.packed());
    }
    for (const auto set : {VxGContextSetFillGradient, VxGContextSetStrokeGradient}) {
        set(context, gradient.function, offsets, colors, gradient.mirror, gradient.wrap,
            static_cast<uint32_t>(gradient.repeat), gradient.transform, VxGImageFilter::None);
    }
}

void applyPaint(VxGContextRef context, const VxCanvasState& state)
{
    // Stippling is read for solid paints alone. With another kind of paint the flag waits in the
    // state.
    if (const auto solid = VxCustomValueCast<VxCanvasSolidPaintRef>(state.paint.get())) {
        const VxGPaintStyle style = state.stippled ? VxGPaintStyle::Stippled : VxGPaintStyle::Plain;
        applyColor(context, solid->payload.color);
        VxGContextSetFillPaintStyle(context, style);
        VxGContextSetStrokePaintStyle(context, style);
    } else if (const auto pattern = VxCustomValueCast<VxCanvasPatternRef>(state.paint.get())) {
        applyPattern(context, pattern->payload, state.imageFilter);
    } else if (const auto gradient = VxCustomValueCast<VxCanvasGradientRef>(state.paint.get())) {
        applyGradient(context, gradient->payload);
    }
}

} // namespace

VxTypeInfoRef VxCanvasTypeInfo()
{
    return VxCustomTypeOf<VxCanvas>({.name = "com.norvane.canvas.Canvas"});
}

bool VxCanvasCreate(VxGContextRef context, VxCanvasRef& canvas)
{
    constexpr uint32_t kDefaultFontSize = 12;
    VxCanvasState state;
    VxCanvasSolidPaintRef black = nullptr;
    if (!VxCustomValueMake(state.font.out(), VxFontCreate(VxNAME("Helvetica"), 0, kDefaultFontSize)) ||
        !VxCustomValueMake(black, {}))
        return false;
    // The new paint comes with a reference that the state takes over, while the shared empty list
    // needs one of its own.
    state.paint = VxAdopted(static_cast<VxCanvasPaintRef>(VxValueOf(black)));
    state.dashes = VxRetained(kVxEmptyProperList);
    return VxCustomValueMake(canvas, {VxGOwnedContext::retained(context), std::move(state)});
}

// Takes the larger of two sums, so that neither axis gets too few pixels. Scaling by 2 and 3 gives
// max(2 + 0, 0 + 3) = 3, and a rotation by 45 degrees gives about 0.71 + 0.71 = 1.41.
float VxCanvasDensityOf(const VxGAffineTransform& transform)
{
    return std::max(std::abs(transform.a) + std::abs(transform.c), std::abs(transform.b) + std::abs(transform.d));
}

bool VxCanvas::hasPaint() const
{
    const auto gradient = VxCustomValueCast<VxCanvasGradientRef>(m_state.paint.get());
    return gradient == nullptr ||
           static_cast<size_t>(gradient->payload.function) < std::size(kVxCanvasGradientTypeNames);
}

// The caller must write through the reference before the next applyState, which clears the mark; a
// later write would stay unsent.
VxCanvasState& VxCanvas::change(VxCanvasStatePart part)
{
    m_changedParts |= static_cast<uint8_t>(part);
    return m_state;
}

// Reads and clears the bit in one step. With 5 marked (Paint and BlendMode), taking Paint gives
// true and leaves 4; taking Opacity then gives false.
bool VxCanvas::takeChange(VxCanvasStatePart part)
{
    const auto bit = static_cast<uint8_t>(part);
    return (std::exchange(m_changedParts, m_changedParts & ~bit) & bit) != 0;
}

VxGContextRef VxCanvas::applyState()
{
    using enum VxCanvasStatePart;
    if (takeChange(Paint))
        applyPaint(m_context, m_state);
    if (takeChange(Opacity))
        VxGContextSetOpacity(m_context, m_state.opacity);
    if (takeChange(BlendMode))
        VxGContextSetBlendMode(m_context, m_state.blendMode);
    if (takeChange(Dashes)) {
        // Dashes are checked to be numbers when they are set.
        const std::vector<float> dashes = VxCanvasListToFloatArray(m_state.dashes).value_or(std::vector<float>());
        VxGContextSetStrokeDashes(m_context, m_state.dashPhase, dashes);
    }
    if (takeChange(Shape)) {
        VxGContextSetFillRule(m_context, m_state.fillRule);
        VxGContextSetShouldAntialias(m_context, m_state.antialias);
        VxGContextSetStrokeWidth(m_context, m_state.strokeWidth);
        VxGContextSetStrokeJoinStyle(m_context, m_state.joinStyle);
        VxGContextSetStrokeCapStyle(m_context, m_state.capStyle);
        VxGContextSetStrokeMiterLimit(m_context, m_state.miterLimit);
    }
    return m_context;
}

void VxCanvas::concat(const VxGAffineTransform& transform)
{
    VxGContextConcatCTM(m_context, transform);
    // Another variant of the pattern's image may now suit the device better.
    if (VxCustomValueCast<VxCanvasPatternRef>(m_state.paint.get()) != nullptr)
        change(VxCanvasStatePart::Paint);
}

void VxCanvas::save()
{
    // Needs no applyState first, because pop marks all parts and so has them sent again.
    m_saved.push_back({m_state, false});
    VxGContextSave(m_context);
}

void VxCanvas::beginLayer(const VxGBitmapEffects* effects)
{
    // Settings still waiting belong outside the layer. Left for later, an outer opacity would
    // first be sent inside it.
    applyState();
    m_saved.push_back({m_state, true});
    if (effects != nullptr)
        VxGContextBeginWithEffects(m_context, VxGContextGetClipBounds(m_context), *effects);
    else
        VxGContextBegin(m_context, true);
}

void VxCanvas::pop()
{
    // A pop too many is ignored, so a module cannot undo what the context's owner saved.
    if (m_saved.empty())
        return;
    if (m_saved.back().isLayer)
        VxGContextEnd(m_context);
    else
        VxGContextRestore(m_context);
    m_state = std::move(m_saved.back().state);
    m_saved.pop_back();
    m_changedParts = kAllParts;
}

void VxCanvas::detach()
{
    while (!m_saved.empty())
        pop();
    m_context.reset();
}

VxGPathRef VxCanvas::pendingPath()
{
    if (m_pendingPath == nullptr && !VxGPathCreateMutable(m_pendingPath))
        VxErrorThrowOutOfMemory();
    return m_pendingPath;
}

void VxCanvas::paint(void (*operation)(VxGContextRef), VxGPathRef outline)
{
    // Taken out first, so the pending path is used up even when the paint shows nothing.
    const VxGOwnedPath pending = std::move(m_pendingPath);
    if ((pending == nullptr && outline == nullptr) || !hasPaint())
        return;
    VxGContextBegin(applyState(), false);
    for (const VxGPathRef path : {pending.get(), outline}) {
        if (path != nullptr)
            VxGContextAddPath(m_context, path);
    }
    operation(m_context);
    VxGContextEnd(m_context);
}

VxCurrentCanvasScope::VxCurrentCanvasScope(VxGContextRef context)
    : m_outer(std::exchange(s_innermost, this)), m_context(context)
{
    // Done before the canvas is made and whether or not that succeeds, since the destructor
    // restores in either case.
    VxGContextSave(context);
    if (!VxCanvasCreate(context, m_canvas.out()))
        VxErrorDiscard();
}

VxCurrentCanvasScope::~VxCurrentCanvasScope()
{
    // Detaching comes first: it closes the canvas's own saves and layers, so that the restore
    // below meets the constructor's save.
    if (m_canvas != nullptr)
        m_canvas.get()->payload.detach();
    VxGContextRestore(m_context);
    s_innermost = m_outer;
}
