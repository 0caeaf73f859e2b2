// Where a paragraph's lines, padding and borders lie, and how much room they take.

#include "engine/text/layout/text_layout.h"
#include "engine/text/paragraph.h"
#include "engine/text/text_client.h"

namespace {

int32_t layoutWidthOf(const VxParagraph& paragraph)
{
    return paragraph.getOwner() ? paragraph.getOwner()->getLayoutWidth() : kVxMaxTextDistance;
}

int32_t fixedLineHeightOf(const VxParagraph& paragraph)
{
    return paragraph.getOwner() ? paragraph.getOwner()->getFixedLineHeight() : 0;
}

// With a fixed line height a grid line lies within the line, and otherwise it needs a pixel of its own.
int32_t gridLineRoom(const VxParagraph& paragraph)
{
    return fixedLineHeightOf(paragraph) != 0 ? 0 : 1;
}

// Only paragraphs with no space between them and borders of one width can share a grid line.
bool touch(const VxParagraph& upper, const VxParagraph& lower)
{
    return upper.getSpaceBelow() == 0 && lower.getSpaceAbove() == 0 && upper.getBorderWidth() == lower.getBorderWidth();
}

int32_t alignedShare(VxTextAlign align, int32_t slack)
{
    return align == VxTextAlign::Center ? slack / 2 : align == VxTextAlign::Right ? slack : 0;
}

} // namespace

int32_t VxParagraph::getLeftOffset() const
{
    const VxParagraphAttributes& own = getAttributes();
    // A negative first indent moves the whole paragraph left, and getLineIndent moves the later
    // lines back. With a left indent of 30 and a first indent of -20 the offset is 10, so the
    // first line starts at 10 and the others at 10 + 20 = 30, before border and padding.
    const int32_t indent =
        own.isList() && !own.hasFirstIndent ? own.listDepth * getListMarkerIndent() : std::min(getFirstIndent(), 0);
    return getLeftIndent() + indent + getBorderWidth() + getCellPadding();
}

int32_t VxParagraph::getRightOffset() const
{
    return getRightIndent() + getBorderWidth() + getCellPadding();
}

int32_t VxParagraph::getLineIndent(bool firstLine) const
{
    // The marker's room is kept free on each line of a list item, so later lines align with the
    // first.
    if (getAttributes().isList())
        return getListMarkerIndent();
    return std::max(firstLine ? getFirstIndent() : -getFirstIndent(), 0);
}

int32_t VxParagraph::getLineWidth(bool firstLine) const
{
    return std::max(layoutWidthOf(*this) - getLeftOffset() - getRightOffset() - getLineIndent(firstLine), 1);
}

// A last stop that is repeated closes the grid.
int32_t VxParagraph::getGridWidth() const
{
    if (!getVGrid())
        return 0;
    const std::span<const uint16_t> stops = getTabStops();
    // Stops 100, 200, 200 give 199, while 100, 200 leave the grid open and give 0.
    return stops.size() >= 2 && stops.back() == stops[stops.size() - 2] ? std::max(stops.back() - 1, 0) : 0;
}

bool VxParagraph::sharesGridLineAbove() const
{
    return getHGrid() && m_prev && m_prev->getHGrid() && touch(*m_prev, *this);
}

bool VxParagraph::sharesGridLineBelow() const
{
    // When the field has a horizontal grid of its own, the upper paragraph keeps its room below.
    const bool fieldHasGrid = getOwner() && getOwner()->hasTextOption(VxTextOption::HorizontalGrid);
    return getHGrid() && !fieldHasGrid && m_next && m_next->getHGrid() && touch(*this, *m_next);
}

int32_t VxParagraph::getTopAllowance() const
{
    if (!getHGrid())
        return getBorderWidth();
    // A shared line belongs to the lower paragraph: it keeps one pixel here unless the line height
    // is fixed, and the upper gives up its bottom allowance. With borders of 3, neighbours that
    // share have 0 and 1 between them, others 3 and 3.
    return std::max(sharesGridLineAbove() ? 0 : getBorderWidth(), gridLineRoom(*this));
}

int32_t VxParagraph::getBottomAllowance() const
{
    if (!getHGrid())
        return getBorderWidth();
    return sharesGridLineBelow() ? 0 : std::max(getBorderWidth(), gridLineRoom(*this));
}

int32_t VxParagraph::getTopSpace() const
{
    return getSpaceAbove() + getTopAllowance() + getPadding();
}

int32_t VxParagraph::getBottomSpace() const
{
    return getSpaceBelow() + getBottomAllowance() + getPadding();
}

int32_t VxParagraph::getLineHeight(const VxTextLine& line) const
{
    const int32_t fixed = fixedLineHeightOf(*this);
    return fixed != 0 ? fixed : line.getHeight();
}

int32_t VxParagraph::getLineTop(const VxTextLine& line) const
{
    const int32_t fixed = fixedLineHeightOf(*this);
    // The line's number comes from its address, so the reference must be to an element of
    // m_layout->lines and not to a copy. With a fixed height of 20, the line numbered 3 starts 60
    // below the top space.
    return getTopSpace() + (fixed != 0 ? VxTextDistance((&line - m_layout->lines.data()) * fixed) : line.heightAbove);
}

int32_t VxParagraph::getHeight()
{
    if (isHidden())
        return 0;
    const VxTextLine& last = layout().lines.back();
    return std::max(getLineTop(last) + getLineHeight(last) + getBottomSpace(), 0);
}

int32_t VxParagraph::getWidth()
{
    return layout().metrics.width;
}

VxTextMetrics VxParagraph::getMetrics()
{
    VxTextMetrics metrics = layout().metrics;
    metrics.height = getHeight();
    return metrics;
}

uint32_t VxParagraph::getLineCount()
{
    return uint32_t(layout().lines.size());
}

VxIndexRange VxParagraph::getLineRange(uint32_t line)
{
    const std::span<const VxTextLine> lines = layout().lines;
    return lines[std::min<size_t>(line, lines.size() - 1)].range;
}

VxIndexRange VxParagraph::getLineRangeAtIndex(uint32_t index)
{
    return layout().findLine(index).range;
}

int32_t VxParagraph::getLineHeightAtIndex(uint32_t index)
{
    return getLineHeight(layout().findLine(index));
}

// Here an index between two lines belongs to the earlier, since it is the end of a range.
int32_t VxParagraph::getLineBottomAtIndex(uint32_t index)
{
    const VxTextLine& line = layout().findLine(index > 0 ? index - 1 : 0);
    // An index beyond the length stands for the end of the whole paragraph, with its bottom space.
    return getLineTop(line) + getLineHeight(line) + (index > getLength() ? getBottomSpace() : 0);
}

// Takes lines off the page's remaining height until one does not fit. False leaves page.line at
// that line, so a next call goes on from there; true means that the paragraph is used up, and
// page.line is 0 again for the next. With 50 left and three lines of 20, two are taken, 10 remain,
// and page.line is 2.
bool VxParagraph::skipLinesByHeight(VxPageCursor& page)
{
    if (isHidden())
        return true;
    const std::span<const VxTextLine> lines = layout().lines;
    // The top space counts only at the paragraph's start, not when it goes on from an earlier
    // page.
    if (hasAttributes() && page.line == 0)
        page.remainingHeight = std::max(page.remainingHeight - getTopSpace(), 0);
    for (; page.line < lines.size(); ++page.line) {
        const int32_t height = getLineHeight(lines[page.line]);
        if (height > page.remainingHeight)
            return false;
        page.remainingHeight -= height;
        page.length += lines[page.line].range.length();
    }
    if (hasAttributes())
        page.remainingHeight = std::max(page.remainingHeight - getBottomSpace(), 0);
    page.line = 0;
    return true;
}

// A paragraph that is too wide for its field sticks out on the side away from its alignment.
int32_t VxParagraph::getAlignmentShift()
{
    // In a field of 200, a width of 260 shifts by -30 when centred and by -60 when aligned right.
    return getDontWrap() ? -alignedShare(getTextAlign(), std::max(getWidth() - layoutWidthOf(*this), 0)) : 0;
}

int32_t VxParagraph::getLineOffset(const VxTextLine& line)
{
    const bool isFirst = m_layout->isFirst(line);
    if (!getDontWrap())
        return getLineIndent(isFirst) + line.alignmentOffset;
    return getLineIndent(isFirst) + alignedShare(getTextAlign(), std::max(getLineWidth(isFirst) - line.getWidth(), 0));
}

// Cells bring their own padding, which the left offset has already.
int32_t VxParagraph::getLineX(const VxTextLine& line)
{
    return getLeftOffset() + getAlignmentShift() + getLineOffset(line) - (getVGrid() ? getCellPadding() : 0);
}

VxParagraphFrame VxParagraph::getFrame()
{
    const VxTextLine& firstLine = layout().lines.front();
    const int32_t sidePadding = getCellPadding();
    VxTextRect text{getLeftOffset() + getAlignmentShift(), getTopSpace(),
                    std::max(layoutWidthOf(*this), getWidth()) - getLeftOffset() - getRightOffset(),
                    getHeight() - getTopSpace() - getBottomSpace()};
    if (const int32_t gridWidth = getGridWidth(); gridWidth != 0) {
        text.x += getLineOffset(firstLine);
        // The padding taken off here comes back with the background: a grid of 199 with cell
        // padding 4 has text of 191 and a background of 199.
        text.width = gridWidth - 2 * sidePadding;
    }

    const VxTextRect background = VxTextRect::fromEdges(text.x - sidePadding, text.y - getPadding(),
                                                        text.right() + sidePadding, text.bottom() + getPadding());
    // The allowances and not the border width go above and below, so that paragraphs sharing a
    // grid line close up; the space above and below stays outside the border.
    const VxTextRect border =
        VxTextRect::fromEdges(background.x - getBorderWidth(), background.y - getTopAllowance(),
                              background.right() + getBorderWidth(), background.bottom() + getBottomAllowance());
    return {text, background, border};
}
