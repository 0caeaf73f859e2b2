// The state of the graphics context, its groups and its text.

#include "engine/drawing/graphics_context.h"

#include "engine/drawing/bitmap_effects.h"
#include "engine/drawing/coordinates.h"
#include "engine/drawing/fonts/font.h"
#include "engine/drawing/gradient_fill.h"
#include "engine/drawing/pattern.h"
#include "foundation/numeric.h"
#include "graphics/context.h"
#include "graphics/effects.h"
#include "platform/theme/elements.h"

#include <cmath>

namespace {

constexpr float kFlatness = 0.0625f;
// A dash of no length still has its caps, which is how a dotted line is asked for.
constexpr float kShortestDash = 0.01f;
// Graphics keep their arrow heads in these bits of the cap.
constexpr uint16_t kIgnoredCapBits = 0x000C;

// A whole scale such as 2 does not count, but a scale of 1.5 or a shift of 0.5 does.
bool isFractional(const VxGAffineTransform& transform)
{
    const float entries[] = {transform.a, transform.b, transform.c, transform.d, transform.tx, transform.ty};
    return std::ranges::any_of(entries, [](float entry) { return entry != std::floor(entry); });
}

// The library's functions must stand in the same order as the kinds from Linear to SqrtXY: Radial
// is 4 - 3 = 1. Kinds outside that range, which files can hold, fall back to linear.
VxGGradientFunction functionOf(VxGradientFillKind kind)
{
    if (kind < VxGradientFillKind::Linear || kind > VxGradientFillKind::SqrtXY)
        return VxGGradientFunction::Linear;
    return static_cast<VxGGradientFunction>(static_cast<int>(kind) - static_cast<int>(VxGradientFillKind::Linear));
}

// The matrix takes 0,0 to the origin, 1,0 to the primary point and 0,1 to the secondary. With
// points 40,20, then 70,20 and 40,35, it is 30, 0, 0, 15, 40, 20.
VxGAffineTransform transformOf(const VxGradientFill& gradient)
{
    const VxGPoint origin = VxPointToGraphics(gradient.origin);
    const VxGPoint primary = VxPointToGraphics(gradient.primary), secondary = VxPointToGraphics(gradient.secondary);
    return {
        primary.x - origin.x, primary.y - origin.y, secondary.x - origin.x, secondary.y - origin.y, origin.x, origin.y};
}

} // namespace

// The device transform is examined only here, so the flag does not follow later changes to it.
VxGraphicsContext::VxGraphicsContext(VxGContextRef graphics)
    : m_graphics(VxGOwnedContext::retained(graphics)),
      m_hasFractionalTransform(isFractional(VxGContextGetDeviceTransform(graphics)))
{
    if (m_hasFractionalTransform)
        VxGContextSetShouldAntialias(m_graphics, true);
    VxGContextSetFlatness(m_graphics, kFlatness);
}

// Groups

void VxGraphicsContext::begin(bool force)
{
    VxGContextBegin(m_graphics, force);
}

// The answer is always true, so callers can count on a group to close with end().
bool VxGraphicsContext::beginWithEffects(const VxBitmapEffects& effects, const VxRectangle& shape)
{
    VxGContextBeginWithEffects(m_graphics, VxRectangleToGraphics(shape), VxBitmapEffectsToGraphics(effects));
    return true;
}

void VxGraphicsContext::end()
{
    VxGContextEnd(m_graphics);
}

// Clip and origin

void VxGraphicsContext::save()
{
    VxGContextSave(m_graphics);
}

void VxGraphicsContext::restore()
{
    VxGContextRestore(m_graphics);
}

void VxGraphicsContext::clipToRect(const VxRectangle& rect)
{
    VxGContextClipToRect(m_graphics, VxRectangleToGraphics(rect));
}

void VxGraphicsContext::setClip(const VxRectangle& rect)
{
    VxGContextSetClipToRect(m_graphics, widenToDevicePixels(VxRectangleToGraphics(rect)));
}

// Goes to device space, takes the whole pixels around the rectangle and comes back through the
// inverse. At a scale of 1.5, an edge pair of 1 and 3 becomes 1.5 and 4.5, then 1 and 5, and
// returns as about 0.67 and 3.33. The device transform must therefore have an inverse.
VxGRectangle VxGraphicsContext::widenToDevicePixels(const VxGRectangle& rect) const
{
    const VxGAffineTransform device = VxGContextGetDeviceTransform(m_graphics);
    const VxGIntegerRectangle pixels = VxGRectangleGetIntegerBounds(VxGRectangleApplyAffineTransform(rect, device));
    return VxGRectangleApplyAffineTransform(VxGIntegerRectangleToRectangle(pixels), VxGAffineTransformInvert(device));
}

VxRectangle VxGraphicsContext::getClip() const
{
    return VxRectangleFromGraphics(VxGContextGetClipBounds(m_graphics));
}

// Added to the current transform, so repeated calls accumulate until clearOrigin.
void VxGraphicsContext::setOrigin(int32_t x, int32_t y)
{
    VxGContextTranslateCTM(m_graphics, static_cast<float>(x), static_cast<float>(y));
}

void VxGraphicsContext::clearOrigin()
{
    VxGContextResetCTM(m_graphics);
}

// Paint

void VxGraphicsContext::setQuality(bool antialias)
{
    // With a fractional transform the request is dropped, which keeps the antialiasing that the
    // constructor turned on.
    if (!m_hasFractionalTransform)
        VxGContextSetShouldAntialias(m_graphics, antialias);
}

void VxGraphicsContext::setInk(VxInkMode ink)
{
    m_ink = ink;
    VxGContextSetBlendMode(m_graphics, VxInkGetBlendMode(ink));
}

void VxGraphicsContext::setOpacity(uint8_t opacity)
{
    m_opacity = opacity;
    // The divisor is a float because whole-number division would give 0 for every opacity below
    // kVxOpaque.
    VxGContextSetOpacity(m_graphics, opacity / float{kVxOpaque});
}

// Fill and stroke share one foreground, so both colours have to be set together. The same holds
// for patterns and gradients below.
void VxGraphicsContext::setForeground(const VxColor& color)
{
    const VxGColor pixel = VxColorFromComponents(color.red, color.green, color.blue).pixel;
    VxGContextSetFillColor(m_graphics, pixel);
    VxGContextSetStrokeColor(m_graphics, pixel);
}

void VxGraphicsContext::setFillStyle(VxFill fill)
{
    // A tiled style without a pattern is painted plain.
    if (fill.style != VxFillStyle::Tiled || !fill.pattern) {
        const bool stippled = fill.style == VxFillStyle::Stippled || fill.style == VxFillStyle::OpaqueStippled;
        const VxGPaintStyle style = stippled ? VxGPaintStyle::Stippled : VxGPaintStyle::Plain;
        VxGContextSetFillPaintStyle(m_graphics, style);
        VxGContextSetStrokePaintStyle(m_graphics, style);
        // The pattern is let go, but the origin stays the one set before, not the one that came
        // with this fill.
        m_fill = {fill.style, nullptr, m_fill.origin};
        return;
    }

    // The tile depends on the device transform in force now. If none is to be had, the library's
    // paint stays as it was.
    if (const std::optional<VxPatternTile> tile =
            fill.pattern->lockForTransform(VxGContextGetDeviceTransform(m_graphics))) {
        const VxGAffineTransform placed =
            VxGAffineTransformPostTranslate(tile->transform, fill.origin.x, fill.origin.y);
        VxGContextSetFillPattern(m_graphics, tile->image, placed, fill.pattern->getFilter());
        VxGContextSetStrokePattern(m_graphics, tile->image, placed, fill.pattern->getFilter());
    }
    // Moved last, since the pattern and the origin are still read above.
    m_fill = std::move(fill);
}

void VxGraphicsContext::setGradient(const VxGradientFill* gradient)
{
    // Returns before touching the paint, so a colour or pattern that is already set stays in use.
    if (gradient == nullptr || !gradient->isDrawn())
        return;
    // Parallel lists: an offset and its colour share an index. Offsets are scaled from 0 to 65535
    // down to 0 to 1.
    std::vector<float> offsets;
    std::vector<VxGColor> colors;
    for (const VxGradientFillStop& stop : gradient->stops) {
        offsets.push_back(stop.offset / float{VxGradientFillStop::kLastOffset});
        colors.push_back(stop.color);
    }
    // Qualities other than Good, including unnamed ones from files, take no filter.
    const VxGImageFilter filter =
        gradient->quality == VxGradientFillQuality::Good ? VxGImageFilter::Medium : VxGImageFilter::None;
    for (const auto set : {VxGContextSetFillGradient, VxGContextSetStrokeGradient})
        set(m_graphics, functionOf(gradient->kind), offsets, colors, gradient->mirror, gradient->wrap, gradient->repeat,
            transformOf(*gradient), filter);
}

// Lines

void VxGraphicsContext::setDashes(uint16_t offset, std::span<const uint8_t> lengths)
{
    m_dashPhase = offset;
    m_dashes.clear();
    for (const uint8_t length : lengths)
        m_dashes.push_back(length == 0 ? kShortestDash : length);
    // For a solid line the dashes are only remembered. setLineAttributes hands them over when the
    // style becomes dashed, so the two calls can come in either order.
    if (m_line.style != VxLineStyle::Solid)
        VxGContextSetStrokeDashes(m_graphics, m_dashPhase, m_dashes);
}

void VxGraphicsContext::setLineAttributes(VxLineAttributes attributes)
{
    m_line = attributes;
    // The extra bits must go before the switch, which matches exact values. getLineAttributes then
    // reports the cap without them too.
    m_line.cap = static_cast<VxCapStyle>(static_cast<uint16_t>(attributes.cap) & ~kIgnoredCapBits);
    VxGContextSetStrokeWidth(m_graphics, m_line.width);
    switch (m_line.cap) {
    case VxCapStyle::Butt: VxGContextSetStrokeCapStyle(m_graphics, VxGCapStyle::Butt); break;
    case VxCapStyle::Round: VxGContextSetStrokeCapStyle(m_graphics, VxGCapStyle::Round); break;
    case VxCapStyle::Square: VxGContextSetStrokeCapStyle(m_graphics, VxGCapStyle::Square); break;
    }
    switch (m_line.style) {
    // Clears the library's dashes but not m_dashes, so a later change to dashed brings the pattern
    // back.
    case VxLineStyle::Solid: VxGContextSetStrokeDashes(m_graphics, 0, {}); break;
    case VxLineStyle::Dashed: VxGContextSetStrokeDashes(m_graphics, m_dashPhase, m_dashes); break;
    }
    switch (m_line.join) {
    case VxJoinStyle::Round: VxGContextSetStrokeJoinStyle(m_graphics, VxGJoinStyle::Round); break;
    case VxJoinStyle::Miter: VxGContextSetStrokeJoinStyle(m_graphics, VxGJoinStyle::Miter); break;
    case VxJoinStyle::Bevel: VxGContextSetStrokeJoinStyle(m_graphics, VxGJoinStyle::Bevel); break;
    }
}

void VxGraphicsContext::setMiterLimit(double limit)
{
    // Kept as a double so that the getter returns exactly what was set, though the library takes a
    // float.
    m_miterLimit = limit;
    VxGContextSetStrokeMiterLimit(m_graphics, static_cast<float>(limit));
}

// Text and direct drawing

void VxGraphicsContext::drawTextSubstring(float x, int16_t y, VxStringRef text, VxRange range, const VxFont* font,
                                          VxTextDrawing options)
{
    if (options.fillsBackground) {
        const float ascent = VxFontGetAscent(font);
        // Its scope ends before the text is drawn, so the background colour serves the rectangle
        // and the text gets the foreground back.
        const VxSavedDrawingState saved(*this);
        setForeground(m_background);
        // y is the baseline. With y at 100, an ascent of 12 and a descent of 4, the rectangle
        // starts at 88 and is 16 high. Values beyond 16 bits saturate instead of wrapping.
        fillRect({VxSaturate<int16_t>(x), VxSaturate<int16_t>(y - ascent),
                  VxSaturate<uint16_t>(VxFontMeasureSubstring(font, text, range)),
                  VxSaturate<uint16_t>(ascent + VxFontGetDescent(font))});
    }
    VxFontDrawSubstring(m_graphics, x, y, text, range, font, options.rightToLeft, options.splitsRuns);
}

bool VxGraphicsContext::drawTheme(int32_t type, const VxThemeDrawInfo& element)
{
    return VxThemeDrawElement(m_graphics, type, element);
}

// The state is saved here and restored by unlockGraphicsContext, so the calls must be paired, and
// changes the borrower makes in between do not last. Ownership stays with this object.
bool VxGraphicsContext::lockGraphicsContext(VxGContextRef& graphics)
{
    VxGContextSave(m_graphics);
    graphics = m_graphics;
    return true;
}

void VxGraphicsContext::unlockGraphicsContext(VxGContextRef graphics)
{
    VxGContextRestore(graphics);
}
