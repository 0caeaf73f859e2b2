// The shadows, borders and text that objects draw alike.

#include "engine/core/settings/appearance.h"
#include "engine/drawing/context.h"
#include "engine/drawing/fonts/font.h"
#include "engine/objects/object.h"
#include "foundation/numeric.h"
#include "foundation/string.h"

#include <algorithm>

namespace {

// At a right angle a miter reaches about 1.41 line widths, which a limit of 2 lets through, so the
// corners of a rectangle stay square instead of being cut off.
constexpr double kSquareCornerMiterLimit = 2;
constexpr uint8_t kMarqueeDash = 4;
constexpr uint8_t kMarqueeDashes[] = {kMarqueeDash, kMarqueeDash};

enum class Corner : uint8_t { TopLeft, BottomRight };

// An L along the two edges that meet in the corner, with mitred ends. It lies `inset` inside the rectangle.
void fillBand(VxDrawingContext& context, const VxRectangle& rect, Corner corner, int32_t inset, int32_t width)
{
    // Writes the three points of the L at one depth, running from the bottom left through the
    // shared corner to the top right.
    const auto addEdges = [&](VxPoint* points, int32_t depth) {
        const int32_t left = rect.x + depth, top = rect.y + depth;
        const int32_t right = rect.right() - depth, bottom = rect.bottom() - depth;
        points[0] = VxUtilMakePoint(left, bottom);
        points[1] = corner == Corner::TopLeft ? VxUtilMakePoint(left, top) : VxUtilMakePoint(right, bottom);
        points[2] = VxUtilMakePoint(right, top);
    };
    VxPoint points[6];
    addEdges(points, inset);
    addEdges(points + 3, inset + width);
    // The inner edge has to run backwards, so that the six points go once round the band and do
    // not cross. For edges at 0, 0, 10 and 10 and a top left band of width 2, the points are
    // (0,10), (0,0), (10,0), then (8,2), (2,2), (2,8). The slanted joins from (10,0) to (8,2) and
    // from (2,8) to (0,10) are the mitres.
    std::swap(points[3], points[5]);
    context.fillPolygon(points);
}

void setSolidColor(VxDrawingContext& context, const VxColor& color)
{
    context.setFillStyle({});
    context.setForeground(color);
}

// Two pixels wide, in four shades.
void drawShadedBevel(const VxObject& object, VxDrawingContext& context, const VxRectangle& rect, VxBevelStyle style)
{
    using enum VxBevelStyle;
    // Relies on the order of the enumerators: a raised style has to come before Sunken.
    const bool isSunken = style >= Sunken;

    if (style == SunkenButton)
        setSolidColor(context, context.getBlack());
    else if (style == SoftRaised && object.getFlag(VxObjectFlags::Opaque))
        setSolidColor(context, context.getGray());
    else
        object.setForeground(context, style == SoftRaised ? VxColorSlot::Background : VxColorSlot::Top, isSunken);
    fillBand(context, rect, Corner::TopLeft, 0, 1);

    if (style == Sunken)
        setSolidColor(context, context.getBlack());
    else
        object.setForeground(context, style == Raised ? VxColorSlot::Background : VxColorSlot::Top, isSunken);
    fillBand(context, rect, Corner::TopLeft, 1, 1);

    // A field with an owner draws its inner lower edge in the owner's background colour, not its
    // own.
    const bool takesOwnersBackground = object.getType() == VxObjectType::Field && object.getOwner();
    // Sunken under the Macintosh and AppearanceManager looks takes neither branch, so the band
    // keeps the black that was set for the one before. Moving these steps would change its colour.
    if (!isSunken)
        object.setForeground(context, VxColorSlot::Bottom);
    else if (style != Sunken || (Vxlook != VxLook::Macintosh && Vxlook != VxLook::AppearanceManager))
        (takesOwnersBackground ? *object.getOwner() : object).setForeground(context, VxColorSlot::Background);
    fillBand(context, rect, Corner::BottomRight, 1, 1);

    if (isSunken)
        object.setForeground(context, VxColorSlot::Top);
    else
        setSolidColor(context, context.getBlack());
    fillBand(context, rect, Corner::BottomRight, 0, 1);
}

} // namespace

void VxObject::drawShadow(VxDrawingContext& context, const VxRectangle& rect, int16_t width) const
{
    // The sign of the width only picks the side. The size is 32 bits wide because -32768 has no
    // positive 16-bit counterpart.
    const int32_t size = std::abs(width);
    // A shadow wider than the rectangle would give a strip a negative length, so lengths stop at
    // 0.
    const auto strip = [](int32_t x, int32_t y, int32_t w, int32_t h) {
        return VxUtilMakeRect(x, y, std::max(w, 0), std::max(h, 0));
    };
    setForeground(context, VxColorSlot::Shadow);
    // For a rectangle of 100 by 50 at 0, 0 and a width of 4, the strips are 96 by 4 at (4,46) and
    // 4 by 46 at (96,4), which leaves the offset corners bare. With -4 they lie along the top and
    // the left instead.
    if (width >= 0)
        context.fillRects({{strip(rect.x + size, rect.bottom() - size, rect.width - size, size),
                            strip(rect.right() - size, rect.y + size, size, rect.height - size)}});
    else
        context.fillRects({{strip(rect.x, rect.y, rect.width - size, size),
                            strip(rect.x, rect.y + size, size, rect.height - 2 * size)}});
}

void VxObject::drawBorder(VxDrawingContext& context, const VxRectangle& rect, uint16_t width) const
{
    if (width == 0)
        return;
    setForeground(context, VxColorSlot::Border);
    // The context outlives this call, so its line attributes and miter limit are kept and put back
    // after the border.
    const VxLineAttributes saved = context.getLineAttributes();
    const double savedLimit = context.getMiterLimit();
    context.setLineAttributes({.width = width, .join = VxJoinStyle::Miter});
    context.setMiterLimit(kSquareCornerMiterLimit);
    context.drawRect(rect, true);
    context.setMiterLimit(savedLimit);
    context.setLineAttributes(saved);
}

void VxObject::draw3DBorder(VxDrawingContext& context, const VxRectangle& rect, VxBevelStyle style,
                            uint16_t width) const
{
    // The band stops at half the height, so that the upper and lower bands do not run past each
    // other. A width of 4 in a height of 5 gives 2, which then takes the shaded bevel below, since
    // that test looks at the band and not at the width asked for.
    const int32_t band = std::min<int32_t>(width, rect.height / 2);
    if (band == 0)
        return;
    if (band == 2 && Vxlook != VxLook::Motif) {
        drawShadedBevel(*this, context, rect, style);
        return;
    }
    const bool isSunken = style >= VxBevelStyle::Sunken;
    setForeground(context, VxColorSlot::Top, isSunken);
    fillBand(context, rect, Corner::TopLeft, 0, band);
    setForeground(context, VxColorSlot::Bottom, isSunken);
    fillBand(context, rect, Corner::BottomRight, 0, band);
}

// The rectangle is drawn twice with the same dashes. Black covers pixels 0 to 3 of each eight, and
// white, started one dash later, covers 4 to 7, so the outline shows on light and dark alike. The
// line attributes end at their defaults, not at what the caller had set.
void VxObject::drawMarquee(VxDrawingContext& context, const VxRectangle& rect)
{
    context.setLineAttributes({.style = VxLineStyle::Dashed});
    setSolidColor(context, context.getBlack());
    context.setDashes(0, kMarqueeDashes);
    context.drawRect(rect);
    setSolidColor(context, context.getWhite());
    context.setDashes(kMarqueeDash, kMarqueeDashes);
    context.drawRect(rect);
    context.setLineAttributes({});
}

void VxObject::drawDirectionalText(VxDrawingContext& context, int16_t x, int16_t y, VxStringRef text,
                                   const VxFont* font)
{
    // The text's own characters decide the direction, and the whole string is drawn with that one
    // answer.
    context.drawText(x, y, text, font, {.splitsRuns = false, .rightToLeft = !VxStringResolvesLeftToRight(text)});
}

VxRectangle VxObject::measureText(VxStringRef text)
{
    const std::shared_ptr<VxFont> font = copyFont();
    const float ascent = VxFontGetAscent(font.get());
    // The rectangle is relative to the start of the baseline, so its top is negative: an ascent of
    // 12 and a descent of 3 give a y of -12 and a height of 15. Values too large for the fields
    // are held at their limits instead of wrapping.
    return {0, VxSaturate<int16_t>(-ascent), VxSaturate<uint16_t>(VxFontMeasureText(font.get(), text)),
            VxSaturate<uint16_t>(ascent + VxFontGetDescent(font.get()))};
}
