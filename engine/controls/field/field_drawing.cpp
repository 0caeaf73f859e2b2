// Draws a field: its frame, background, rule and grid lines, text, caret and scrollbars.

#include "engine/controls/field/field.h"
#include "engine/core/settings/appearance.h"
#include "engine/core/theme/theme.h"
#include "engine/drawing/context.h"
#include "engine/drawing/pattern.h"
#include "engine/text/paragraph_list.h"
#include "foundation/numeric.h"

namespace {

constexpr uint8_t kDots[] = {1, 1};

int16_t narrow(int64_t coordinate)
{
    return VxSaturate<int16_t>(static_cast<double>(coordinate));
}

} // namespace

uint16_t VxField::getFocusBorderWidth() const
{
    return getState(VxObjectState::KeyboardFocus) && Vxlook != VxLook::Windows95 && appearance().borderWidth != 0 &&
                   !getExtraFlag(VxExtraFlags::NoFocusBorder)
               ? Vxfocuswidth
               : 0;
}

void VxField::draw(VxDrawingContext& context, const VxRectangle& dirty, bool isolated, bool sprite)
{
    VxRectangle area = dirty;
    if (!isolated) {
        if (!beginLayer(context, sprite, VxUtilRectInset(m_rect, -getFocusBorderWidth())))
            return;
        // Effects are worked out from the whole of the layer, so it is drawn whole and not only where dirty.
        if (getBitmapEffects())
            area = context.getClip();
    }

    const int32_t border = appearance().borderWidth;
    if (getFlag(VxObjectFlags::ShowBorder) && border != 0) {
        const VxSavedDrawingState saved(context);
        context.clipToRect(area);
        const VxRectangle text = getTextRect();
        int32_t right = text.right() + border;
        int32_t bottom = text.bottom() + border;
        const int32_t under = m_scrollbars.width - (Vxlook == VxLook::Motif ? 0 : 1);
        if (m_scrollbars.vertical && text.width > m_scrollbars.width)
            right += under;
        if (m_scrollbars.horizontal && text.height > m_scrollbars.width)
            bottom += under;
        const VxRectangle frame =
            VxUtilMakeRect(text.x - border, text.y - border, right - (text.x - border), bottom - (text.y - border));
        if (getFlag(VxObjectFlags::ThreeD)) {
            // A theme that has text-field frames draws them two pixels wide; other widths stay the engine's own.
            using enum VxThemeWidgetType;
            const bool themed =
                border == 2 && VxThemeSupports(TextFieldFrame) &&
                Vxcurtheme->drawWidget(
                    context, getThemeInfo(isList() && VxThemeSupports(ListBoxFrame) ? ListBoxFrame : TextFieldFrame),
                    frame);
            if (!themed)
                draw3DBorder(context, frame, VxBevelStyle::Sunken, border);
        } else {
            drawBorder(context, frame, border);
        }
    }

    const bool opaque = getFlag(VxObjectFlags::Opaque);
    const bool wasOpaque = opaque ? context.changeOpaque(true) : false;
    drawContent(context, area);
    if (opaque)
        context.changeOpaque(wasOpaque);

    if (getFlag(VxObjectFlags::Shadow))
        drawShadow(context, m_rect, appearance().shadowOffset);
    if (getFocusBorderWidth() != 0)
        drawFocusBorder(context, m_rect);
    if (!isolated)
        context.end();
}

void VxField::drawContent(VxDrawingContext& context, const VxRectangle& dirty)
{
    const VxRectangle area = getTextRect();
    const bool bordered = getFlag(VxObjectFlags::ShowBorder);
    const VxRectangle clip = VxUtilRectIntersect(bordered ? area : VxUtilRectInset(area, -2), dirty);
    if (!clip.isEmpty() && m_paragraphs) {
        const VxSavedDrawingState saved(context);
        context.clipToRect(clip);
        if (getFlag(VxObjectFlags::Opaque)) {
            setForeground(context, VxColorSlot::Background, false, bordered);
            setPatternOrigin(context, VxColorSlot::Background, 0);
            context.fillRect(clip);
        }

        const VxTextRect text{area.x + m_margins.left, area.y,
                              std::max<int32_t>(area.width - m_margins.left - m_margins.right, 0), area.height};
        const VxTextRect bounds = VxTextRect::fromEdges(std::max<int32_t>(clip.x, text.x), clip.y,
                                                        std::min<int32_t>(clip.right(), text.right()), clip.bottom());
        const int32_t top = getTextOriginY() + m_margins.top - m_vScroll;
        if (getFixedLineHeight() > 0 && (getFlag(VxFieldFlags::ShowLines) || getState(VxObjectState::Resizing)))
            drawLineDots(context, text, bounds, top);

        setForeground(context, VxColorSlot::Foreground);
        const ShownParagraphs shown = drawParagraphs(context, bounds, top);
        setForeground(context, VxColorSlot::Border);
        if (getFlag(VxFieldFlags::HGrid))
            drawRowLines(context, area, shown);
        if (getFlag(VxFieldFlags::VGrid) && int64_t{top} + getTextHeight() < area.bottom())
            drawColumnLines(context, area, narrow(int64_t{top} + getTextHeight()));
        setForeground(context, VxColorSlot::Foreground);

        if (Vxcaret.visible && Vxcaret.field == this)
            drawCaret(context);
    }

    const VxRectangle visible = VxUtilRectIntersect(m_rect, dirty);
    for (VxControl* bar : {m_scrollbars.horizontal.get(), m_scrollbars.vertical.get()}) {
        if (!bar)
            continue;
        const VxRectangle part = VxUtilRectIntersect(visible, bar->getRect());
        if (part.isEmpty())
            continue;
        const VxSavedDrawingState saved(context);
        context.clipToRect(part);
        bar->draw(context, part, false, false);
    }
}

// Dotted lines on the baselines of fixed-height lines.
void VxField::drawLineDots(VxDrawingContext& context, const VxTextRect& text, const VxTextRect& bounds, int32_t top)
{
    context.setForeground(kVxBlack);
    context.setLineAttributes({1, VxLineStyle::Dashed});
    context.setDashes(0, kDots);
    const int32_t x1 = text.x - 2 - m_hScroll;
    const int32_t x2 = x1 + std::max(text.width + 4, getTextWidth());
    for (int64_t y = int64_t{top} + getMaxAscent(); y < bounds.bottom(); y += getFixedLineHeight()) {
        if (y >= bounds.y)
            context.drawLine(narrow(x1), narrow(y), narrow(x2), narrow(y));
    }
    context.setLineAttributes({});
}

// The paragraphs that the bounds cut, with the text being composed and the found text marked.
VxField::ShownParagraphs VxField::drawParagraphs(VxDrawingContext& context, const VxTextRect& bounds, int32_t top)
{
    VxParagraph* paragraph = m_paragraphs->findAtY(bounds.y - top);
    ShownParagraphs shown{.end = paragraph ? int64_t{top} + m_paragraphs->topOf(*paragraph) : top};
    const VxParagraph* composed = nullptr;
    VxIndexRange composedRange;
    if (m_composing && m_compositionLength != 0) {
        const VxTextPosition start = m_paragraphs->findIndex(m_compositionStart);
        composed = start.paragraph;
        composedRange = {start.index, start.index + m_compositionLength};
    }
    const VxParagraph* found = nullptr;
    VxIndexRange foundRange;
    if (!m_found.isEmpty()) {
        const VxTextPosition start = m_paragraphs->findIndex(m_found.start);
        found = start.paragraph;
        foundRange = {start.index, start.index + m_found.length()};
    }
    for (; paragraph && shown.end < bounds.bottom(); paragraph = paragraph->next()) {
        const int32_t height = shown.lastHeight = paragraph->getHeight();
        if (shown.end + height > bounds.y) {
            VxParagraphMarks marks;
            if (paragraph == found)
                marks.found = foundRange;
            if (paragraph == composed)
                marks.composition = composedRange;
            paragraph->draw(context, {getTextOriginX(), static_cast<int32_t>(shown.end)}, marks);
        }
        shown.end += height;
    }
    return shown;
}

// Below the text, rows go on at the height of the last line drawn, or else at the fixed line height.
void VxField::drawRowLines(VxDrawingContext& context, const VxRectangle& area, const ShownParagraphs& shown)
{
    const int32_t step = shown.lastHeight != 0 ? shown.lastHeight : getFixedLineHeight();
    if (step <= 0 || shown.end < area.y)
        return;
    for (int64_t line = shown.end + step; line < area.bottom(); line += step)
        context.drawLine(area.x, narrow(line), narrow(area.right() - 1), narrow(line));
}

// Below the text, a line at each tab stop.
void VxField::drawColumnLines(VxDrawingContext& context, const VxRectangle& area, int32_t textBottom)
{
    const std::span<const uint16_t> stops = getTabStops();
    const int32_t x0 = getTextOriginX() - 1;
    const int32_t from = std::max<int32_t>(int32_t{area.y}, textBottom);
    const auto drawAt = [&](int64_t x) {
        if (x >= area.x)
            context.drawLine(narrow(x), narrow(from), narrow(x), narrow(area.bottom() - 1));
    };
    int64_t x = x0;
    for (const uint16_t stop : stops) {
        x = int64_t{x0} + stop;
        if (x > area.right())
            break;
        drawAt(x);
    }
    // Beyond the last stop the lines go on at its distance from the one before; none that is not positive.
    const int32_t interval = stops.size() > 1 ? stops.back() - stops[stops.size() - 2] : stops.front();
    if (interval > 0) {
        for (x += interval; x <= area.right(); x += interval)
            drawAt(x);
    }
}

// A pattern of the field's own moves with the text when it scrolls. The origin is kept in 16 bits, on a whole number
// of tiles from where it would be, so that the pattern stays where it belongs.
void VxField::setPatternOrigin(VxDrawingContext& context, VxColorSlot slot, int32_t yOffset) const
{
    const VxObjectPattern* pattern = appearance().paints.pattern(slot);
    uint32_t width = 0, height = 0;
    if (!pattern || !pattern->loaded || !pattern->loaded->getSize(width, height) || width == 0 || height == 0)
        return;
    const auto fit = [](int64_t value, uint32_t size) {
        if (value > INT16_MAX || value < INT16_MIN) {
            value %= INT16_MAX;
            value %= size;
            value += value < 0 ? size : 0;
        }
        return static_cast<int16_t>(value);
    };
    const VxPoint origin{fit(int64_t{m_rect.x} - m_hScroll, width),
                         fit(int64_t{m_rect.y} + yOffset - m_vScroll, height)};
    context.setFillStyle({VxFillStyle::Tiled, pattern->loaded, origin});
}

void VxField::draw3DHilite(VxDrawingContext& context, const VxRectangle& rect) const
{
    if (!getFlag(VxFieldFlags::ThreeDHilite))
        return;
    draw3DBorder(context, rect, VxBevelStyle::Raised, appearance().borderWidth);
    (getOwner() ? getOwner() : this)->setForeground(context, VxColorSlot::Foreground);
}
