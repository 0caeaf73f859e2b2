// Going between the indices of a paragraph and points in it, and what of it has to be painted again.

#include "engine/text/layout/text_layout.h"
#include "engine/text/paragraph.h"

namespace {

// The caret keeps this far from the top and the bottom of its line.
constexpr int32_t kCaretInset = 1;

VxCaretAffinity opposite(VxCaretAffinity affinity)
{
    return affinity == VxCaretAffinity::Leading ? VxCaretAffinity::Trailing : VxCaretAffinity::Leading;
}

} // namespace

// Points above the first line give the first line and points below the last give the last. This
// needs at least one line in the layout.
const VxTextLine& VxParagraph::findLineAtY(int32_t y)
{
    const std::span<const VxTextLine> lines = layout().lines;
    // A line's bottom edge belongs to the next line: with lines of 20 pixels and no space above, y
    // 19 is in the first and y 20 in the second.
    const auto isAbove = [&](const VxTextLine& line) { return getLineTop(line) + getLineHeight(line) <= y; };
    return *std::partition_point(lines.begin(), lines.end() - 1, isAbove);
}

VxTextRect VxParagraph::caretRectWith(uint32_t index, VxCaretAffinity affinity, bool withSpacing)
{
    const VxParagraphLayout& lines = layout();
    const VxTextLine& line = lines.findLine(index);
    const int32_t x = getLineX(line) + VxTextRoundDown(lines.getCursorX(*this, line, index, affinity));
    int32_t top = getLineTop(line) + kCaretInset;
    int32_t bottom = getLineTop(line) + getLineHeight(line) - kCaretInset;
    if (withSpacing && lines.isFirst(line))
        top -= getTopSpace();
    if (withSpacing && lines.isLast(line))
        bottom += getBottomSpace();
    return VxTextRect::fromEdges(x, top, x + 1, std::max(top, bottom));
}

VxTextRect VxParagraph::getCaretRect(uint32_t index, bool withSpacing)
{
    return caretRectWith(index, m_affinity, withSpacing);
}

// One half of a caret that can have two places, as between left-to-right and right-to-left text.
// The primary takes the upper half at the paragraph's own affinity, the other the lower half at
// the opposite. A caret from 1 to 19 splits at 1 + 18 / 2 = 10.
VxTextRect VxParagraph::getSplitCaretRect(uint32_t index, bool withSpacing, bool primary)
{
    const VxTextRect whole = caretRectWith(index, primary ? m_affinity : opposite(m_affinity), withSpacing);
    const int32_t middle = whole.y + whole.height / 2;
    return VxTextRect::fromEdges(whole.x, primary ? whole.y : middle, whole.right(), primary ? middle : whole.bottom());
}

VxTextPoint VxParagraph::getIndexPosition(uint32_t index)
{
    const VxTextRect caret = getCaretRect(index);
    return {caret.x, caret.y - kCaretInset};
}

VxTextRect VxParagraph::getRangeExtent(VxIndexRange range, bool beganEarlier)
{
    range.start = std::min(range.start, getLength());
    range.end = std::clamp(range.end, range.start, getLength());
    const VxParagraphLayout& lines = layout();
    const size_t first = lines.findLineNumber(range.start);
    const size_t last = range.isEmpty() ? first : lines.findLineNumber(range.end - 1);

    int32_t left = INT32_MAX;
    int32_t right = INT32_MIN;
    for (const VxTextLine& line : std::span(lines.lines).subspan(first, last + 1 - first)) {
        const uint32_t start = std::max(range.start, line.range.start);
        uint32_t end = std::min(range.end, line.range.end);
        // White space at the end of a line adds no width, but only when the range reaches that
        // end; a range that stops earlier keeps its spaces.
        if (end == line.range.end) {
            while (end > start && isWhiteSpaceAt(end - 1))
                --end;
        }
        const float from = lines.getCursorX(*this, line, start, VxCaretAffinity::Leading);
        const float to = end == start ? from : lines.getCursorX(*this, line, end, VxCaretAffinity::Trailing);
        // In right-to-left text the start lies to the right of the end, hence the smaller and the
        // larger of the two.
        left = std::min(left, getLineX(line) + VxTextRoundDown(std::min(from, to)));
        right = std::max(right, getLineX(line) + VxTextRoundDown(std::max(from, to)));
    }
    if (beganEarlier && getAttributes().isList())
        left = std::min(left, getLineX(lines.lines.front()) - getListMarkerIndent());
    const VxTextLine& lastLine = lines.lines[last];
    return VxTextRect::fromEdges(left, getLineTop(lines.lines[first]), right,
                                 getLineTop(lastLine) + getLineHeight(lastLine));
}

uint32_t VxParagraph::getIndexAtPoint(VxTextPoint point)
{
    const VxTextLine& line = findLineAtY(point.y);
    return m_layout->getIndexAtX(*this, line, std::max(float(point.x) - float(getLineX(line)), 0.0f), false);
}

VxIndexRange VxParagraph::getChunkAtPoint(VxTextPoint point, bool wordMode)
{
    const VxTextLine& line = findLineAtY(point.y);
    const float x = float(point.x) - float(getLineX(line));
    const uint32_t index = m_layout->getIndexAtX(*this, line, x, true);
    // Beside the text there is no character. In word mode a point to the right still takes what
    // lies between the index and the line's end.
    if (x < 0 || x >= float(line.getWidth()))
        return wordMode && x >= 0 ? VxIndexRange{index, line.range.end} : VxIndexRange{};
    if (!wordMode)
        return {index, nextCharacterIndex(index)};

    if (findRunAtIndex(index).isLink())
        return getLinkRange(index);
    if (index == getLength() || isWhiteSpaceAt(index))
        return {index, index};
    // Stepping over the character first lets the search back stop at the index itself when a word
    // begins there. In "one two", index 4 goes to 5, back to 4 and on to 7.
    const uint32_t start = precedingWordBoundary(nextCharacterIndex(index));
    return {start, followingWordBoundary(start)};
}

// A paragraph that needs layout will be repainted whole.
void VxParagraph::markLinesForRedraw(uint32_t start, uint32_t end)
{
    if (!m_layout || m_needsLayout || start == kVxNoTextIndex || end == kVxNoTextIndex)
        return;
    const size_t last = m_layout->findLineNumber(end);
    for (size_t line = m_layout->findLineNumber(start); line <= last; ++line)
        m_layout->lines[line].markDirty();
}

VxTextRect VxParagraph::getDirtyRect()
{
    const VxParagraphLayout& lines = layout();
    int32_t left = INT32_MAX;
    int32_t top = INT32_MAX;
    int32_t right = INT32_MIN;
    int32_t bottom = INT32_MIN;
    for (const VxTextLine& line : lines.lines) {
        if (line.redrawWidth == 0)
            continue;
        // A line that is taller than the fixed line height reaches into the one above.
        const int32_t overhang = std::max(line.getHeight() - getLineHeight(line), 0);
        left = std::min(left, getLineX(line));
        right = std::max(right, getLineX(line) + VxTextRoundUp(line.redrawWidth));
        top = std::min(top, (lines.isFirst(line) ? 0 : getLineTop(line)) - overhang);
        bottom = getLineTop(line) + getLineHeight(line) + (lines.isLast(line) ? getBottomSpace() : 0);
    }
    return left == INT32_MAX ? VxTextRect{} : VxTextRect::fromEdges(left, top, right, bottom);
}

// A redraw width of 0 is what getDirtyRect skips. Without a layout there is nothing to clear, and
// none is made for it.
void VxParagraph::clearDirty()
{
    if (!m_layout)
        return;
    for (VxTextLine& line : m_layout->lines)
        line.redrawWidth = 0;
}
