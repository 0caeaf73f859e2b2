/*
 * Fills the border and grid lines of a paragraph as plain rectangles lying between its background
 * area and its outer border area. The colour is chosen once at the start, and the horizontal
 * edges, the two sides and the lines between cells are then filled with it. Neighbouring
 * paragraphs can share a grid line, in which case the lower one draws it and the upper one leaves
 * it out.
 */
#include "engine/text/drawing/paragraph_borders.h"

#include "engine/drawing/context.h"
#include "engine/text/layout/text_layout.h"
#include "engine/text/paragraph.h"
#include "engine/text/text_client.h"

namespace {

// Edges that meet or cross draw nothing, so callers can pass the strips of a border without width
// unchecked.
void fillBetween(VxDrawingContext& context, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    if (left < right && top < bottom)
        context.fillRect(VxTextRect::fromEdges(left, top, right, bottom).clipped());
}

void drawHorizontalEdges(VxDrawingContext& context, VxParagraph& paragraph, const VxTextRect& inner,
                         const VxTextRect& outer, int32_t originX)
{
    const VxTextClient& field = *paragraph.getOwner();
    const VxParagraphAttributes& own = paragraph.getAttributes();
    // A grid that comes from the field alone is one line under the paragraph, as wide as the text
    // box, with none above. An own hGrid that is set to false still counts as set and skips this
    // case.
    if (field.hasTextOption(VxTextOption::HorizontalGrid) && !own.hGrid && !own.borderWidth)
        return fillBetween(context, field.getTextBox().x, inner.bottom(), field.getTextBox().right(),
                           inner.bottom() + 1);

    VxTextRect top = VxTextRect::fromEdges(outer.x, outer.y, outer.right(), inner.y);
    // Without a border the strip has no height, so a grid stretches it to one pixel, which lies on
    // the first row of the background.
    if (paragraph.getHGrid())
        top.height = std::max(top.height, 1);
    // The shared line must cover both paragraphs: with the upper one from 0 to 100 and this one
    // from 20 to 140 it runs from 0 to 140.
    if (paragraph.sharesGridLineAbove()) {
        const VxTextRect above = paragraph.prev()->getFrame().border.offsetBy(originX, 0);
        top =
            VxTextRect::fromEdges(std::min(top.x, above.x), top.y, std::max(top.right(), above.right()), top.bottom());
    }
    fillBetween(context, top.x, top.y, top.right(), top.bottom());

    const bool needsLine = paragraph.getHGrid() && !paragraph.sharesGridLineBelow();
    fillBetween(context, outer.x, inner.bottom(), outer.right(),
                std::max(outer.bottom(), inner.bottom() + (needsLine ? 1 : 0)));
}

// Needs at least one tab stop and one laid-out line, as both are read without a check.
void drawCellEdges(VxDrawingContext& context, VxParagraph& paragraph, const VxTextRect& inner, int32_t originX)
{
    const std::span<const uint16_t> stops = paragraph.getTabStops();
    // One less than the line's start puts each edge on the pixel before its stop: a line at 10
    // with a stop at 50 has its edge at 59.
    const int32_t start = originX + paragraph.getLineX(paragraph.layout().lines.front()) - 1;
    const VxRectangle bounds = paragraph.getOwner()->getTextBox();
    const auto drawAt = [&](int32_t x) {
        if (x >= bounds.x && x < bounds.right())
            fillBetween(context, x, inner.y, x + 1, inner.bottom());
    };
    for (const uint16_t stop : stops)
        drawAt(start + stop);

    // Past the last stop the cells repeat at the last distance. Stops at 40 and 100 go on at 160
    // and 220; a single stop is its own distance.
    const int32_t interval = stops.back() - (stops.size() > 1 ? stops[stops.size() - 2] : 0);
    // Two equal last stops give 0, with which the loop below would not end.
    if (interval <= 0)
        return;
    for (int32_t x = start + stops.back() + interval; x < bounds.right(); x += interval)
        drawAt(x);
}

} // namespace

void VxParagraphDrawBorders(VxDrawingContext& context, VxParagraph& paragraph, VxTextPoint origin)
{
    if (paragraph.getBorderWidth() == 0 && !paragraph.getHGrid() && !paragraph.getVGrid())
        return;
    if (const std::optional<uint32_t> color = paragraph.getAttributes().borderColor) {
        context.setForeground(VxColorFromPixel(*color));
        context.setFillStyle({});
    } else {
        paragraph.getOwner()->setTextForeground(context, VxColorSlot::Border);
    }

    const VxParagraphFrame frame = paragraph.getFrame();
    const VxTextRect inner = frame.background.offsetBy(origin.x, origin.y);
    const VxTextRect outer = frame.border.offsetBy(origin.x, origin.y);
    drawHorizontalEdges(context, paragraph, inner, outer, origin.x);
    // The horizontal strips already take in the corners, so the sides run only along the height of
    // the background.
    fillBetween(context, outer.x, inner.y, inner.x, inner.bottom());
    fillBetween(context, inner.right(), inner.y, outer.right(), inner.bottom());
    if (paragraph.getVGrid())
        drawCellEdges(context, paragraph, inner, origin.x);
}
