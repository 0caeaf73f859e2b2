// Measuring pieces, and going between indices and positions within a line.

#include "engine/text/layout/text_layout.h"

#include "engine/drawing/fonts/font.h"
#include "engine/text/layout/text_image.h"
#include "engine/text/paragraph.h"

namespace {

// Above an image, and between it and the next line.
constexpr float kImageClearance = 2;

// The last piece is left out of the search, so it is the answer for any index beyond the others;
// there must be at least one. With pieces 0 to 3 and 3 to 6, index 3 finds the second under
// leading affinity and otherwise the first.
const VxTextPiece& findPieceAmong(std::span<const VxTextPiece> pieces, uint32_t index, VxCaretAffinity affinity)
{
    const auto endsBefore = [&](const VxTextPiece& piece) {
        return affinity == VxCaretAffinity::Leading ? piece.range.end <= index : piece.range.end < index;
    };
    return *std::partition_point(pieces.begin(), pieces.end() - 1, endsBefore);
}

// How far a position is from a stretch; 0 inside it.
float distanceFrom(float position, float left, float right)
{
    return std::max({left - position, position - right, 0.0f});
}

bool endsWithTab(VxStringRef text, VxIndexRange range)
{
    return !range.isEmpty() && VxStringGetCharAtIndex(text, range.end - 1) == '\t';
}

} // namespace

VxIndexRange VxTextPiece::visiblePart(VxStringRef text, VxIndexRange part)
{
    // The separator has to go first, since a tab before it would not be seen as the last
    // character. Of "a", tab and separator, only "a" is left.
    if (!part.isEmpty() && VxParagraph::isLineSeparator(VxStringGetCharAtIndex(text, part.end - 1)))
        --part.end;
    if (endsWithTab(text, part))
        --part.end;
    return part;
}

float VxTextPiece::measureRange(VxStringRef text, VxIndexRange part) const
{
    if (part.isEmpty())
        return 0;
    // Any part of an image that is not empty counts as the whole image.
    if (image)
        return float(image->getWidth());
    part = visiblePart(text, part);
    return part.isEmpty() ? 0
                          : VxFontMeasureSubstringFloat(font.get(), text, {part.start, part.length()}, isRightToLeft());
}

float VxTextPiece::measureRange(VxStringRef text, VxIndexRange part, VxRunWidths& known, float enough) const
{
    if (part.isEmpty())
        return 0;
    if (image)
        return float(image->getWidth());
    part = visiblePart(text, part);
    return part.isEmpty() ? 0
                          : VxFontMeasureSubstringFloat(font.get(), text, {part.start, part.length()}, isRightToLeft(),
                                                        known, enough);
}

float VxTextPiece::getAscent() const
{
    const float unshifted = showsImage() ? float(image->getHeight()) + kImageClearance : VxFontGetAscent(font.get());
    // A positive shift lowers the text. With an ascent of 10 and a descent of 3, a shift of 4
    // gives 6 and 7; a shift of -4 gives 14 and 0, as neither goes below 0.
    return std::max(unshifted - shift, 0.0f);
}

float VxTextPiece::getDescent() const
{
    return std::max((showsImage() ? 0 : VxFontGetDescent(font.get())) + shift, 0.0f);
}

float VxTextPiece::getLeading() const
{
    return showsImage() ? kImageClearance : VxFontGetLeading(font.get());
}

float VxTextPiece::getCursorX(VxStringRef text, uint32_t index) const
{
    // An index outside the piece is held to its nearer end. At the far end the stored width is
    // used and nothing is measured.
    const float advance = index >= range.end ? width : measureRange(text, {range.start, std::max(index, range.start)});
    // Text from right to left advances from the right edge: with x 10, width 30 and an advance of
    // 12, the caret is at 28.
    return isRightToLeft() ? x + width - advance : x + advance;
}

uint32_t VxTextPiece::indexAtX(const VxParagraph& paragraph, float position, bool wholeCharacters) const
{
    // Measured from the edge where the piece's text begins, so that the rest need not know the
    // direction.
    const float advance = isRightToLeft() ? x + width - position : position - x;
    // An image is a single character, with a boundary on either side.
    if (showsImage())
        return wholeCharacters || advance < width / 2 ? range.start : range.start + 1;

    // Bisects over the boundaries, keeping `before` at or before the position and `after` beyond it.
    const auto advanceAt = [&](uint32_t index) { return measureRange(paragraph.getText(), {range.start, index}); };
    const VxIndexRange visible = visiblePart(paragraph.getText(), range);
    // Beyond the text, the caret goes before a final tab but behind a final separator, which
    // getIndexAtX then corrects for wrapped lines.
    if (advance >= width)
        return wholeCharacters ? visible.end : range.end - (endsWithTab(paragraph.getText(), range) ? 1 : 0);
    uint32_t before = visible.start;
    uint32_t after = visible.end;
    while (paragraph.nextCharacterIndex(before) < after) {
        // Rounds the middle down to a character boundary. Without the step to the next boundary
        // below, a long character around the middle would give `before` again, and the loop would
        // not end.
        uint32_t middle = paragraph.previousCharacterIndex(before + (after - before) / 2 + 1);
        if (middle <= before)
            middle = paragraph.nextCharacterIndex(before);
        (advanceAt(middle) <= advance ? before : after) = middle;
    }
    // The midpoint of the character decides: for one from 20 to 30, an advance up to 25 gives its
    // start and a larger one its end.
    return wholeCharacters || advance <= (advanceAt(before) + advanceAt(after)) / 2 ? before : after;
}

float VxLineSegment::getContentLeft() const
{
    const float start = float(left + padding);
    // Between 50 and 120 with a padding of 4 and text 30 wide, the slack is 70 - 8 - 30 = 32.
    // Centred text then starts at 54 + 16 = 70, right-aligned text at 86.
    const float slack = float(right - left - 2 * padding) - textWidth;
    const float offset = alignment == VxTabAlign::Center ? slack / 2 : alignment == VxTabAlign::Right ? slack : 0;
    // Text too wide for its cell starts at the padding, while outside a grid it may reach out to
    // the left.
    return start + (isCell ? std::max(offset, 0.0f) : offset);
}

float VxLineSegment::getContentRight() const
{
    const float end = getContentLeft() + textWidth;
    return isCell ? std::min(end, float(right - padding)) : end;
}

std::span<const VxTextPiece> VxParagraphLayout::piecesOf(const VxTextLine& line) const
{
    const std::span<const VxLineSegment> own = segmentsOf(line);
    // The pieces of successive segments are adjacent, so one span covers the line.
    return std::span(pieces).subspan(own.front().firstPiece,
                                     own.back().firstPiece + own.back().pieceCount - own.front().firstPiece);
}

size_t VxParagraphLayout::findLineNumber(uint32_t index) const
{
    const auto endsBefore = [index](const VxTextLine& line) { return line.range.end <= index; };
    // The last line is left out of the search, so the end of the text is found on it.
    return size_t(std::partition_point(lines.begin(), lines.end() - 1, endsBefore) - lines.begin());
}

const VxTextPiece& VxParagraphLayout::findPiece(uint32_t index, VxCaretAffinity affinity) const
{
    return findPieceAmong(pieces, index, affinity);
}

const VxTextPiece* VxParagraphLayout::findVisualNeighbour(const VxTextPiece& piece, bool leftwards) const
{
    // Segments and lines follow each other in the direction of the paragraph.
    const int64_t step = leftwards == isRightToLeft ? 1 : -1;
    // Grows in the direction of the move, so the nearest piece beyond is the one with the least
    // progress. Moving left from visualIndex 1, the piece at 0 has progress 0 against -1.
    const auto progress = [leftwards](const VxTextPiece& of) { return (leftwards ? -1 : 1) * int64_t(of.visualIndex); };
    // Looks through the piece's own segment first, then through the following ones, across line
    // ends too. Pieces without text are passed over.
    for (int64_t segment = piece.segment; segment >= 0 && segment < std::ssize(segments); segment += step) {
        const VxTextPiece* nearest = nullptr;
        for (const VxTextPiece& other : piecesOf(segments[size_t(segment)])) {
            const bool isBeyond = segment != piece.segment || progress(other) > progress(piece);
            if (isBeyond && !other.range.isEmpty() && (!nearest || progress(other) < progress(*nearest)))
                nearest = &other;
        }
        if (nearest)
            return nearest;
    }
    return nullptr;
}

float VxParagraphLayout::getCursorX(const VxParagraph& paragraph, const VxTextLine& line, uint32_t index,
                                    VxCaretAffinity affinity) const
{
    const VxStringRef text = paragraph.getText();
    const std::span<const VxTextPiece> own = piecesOf(line);
    const VxTextPiece* piece = &findPieceAmong(own, index, affinity);

    // Behind a tab, the caret is at the start of what follows.
    if (index >= piece->range.end && endsWithTab(text, piece->range)) {
        // With nothing after the tab on this line, the caret goes to the segment's far edge, past
        // the padding that a next cell would have.
        if (piece == &own.back()) {
            const VxLineSegment& segment = segments[piece->segment];
            return float(piece->isRightToLeft() ? segment.left : segment.right + segment.padding);
        }
        // A tab ends its segment, so this is the first piece of the next one.
        ++piece;
    }
    return segments[piece->segment].getContentLeft() + piece->getCursorX(text, index);
}

uint32_t VxParagraphLayout::getIndexAtX(const VxParagraph& paragraph, const VxTextLine& line, float x,
                                        bool wholeCharacters) const
{
    // Of two that are equally near, the later wins, so that a position on an edge belongs to what begins there.
    const auto nearest = [](auto candidates, auto distanceOf) -> const auto&
    {
        return *std::min_element(candidates.rbegin(), candidates.rend(), [&](const auto& first, const auto& second) {
            return distanceOf(first) < distanceOf(second);
        });
    };
    // Chooses the segment first and then a piece within it, by distance, so an x outside the line
    // or between two segments still finds text.
    const VxLineSegment& segment = nearest(segmentsOf(line), [x](const VxLineSegment& candidate) {
        return distanceFrom(x, candidate.getContentLeft(), candidate.getContentRight());
    });
    // Pieces are placed from their segment's content, so x has to be brought to that origin.
    const float position = x - segment.getContentLeft();
    const VxTextPiece& piece = nearest(piecesOf(segment), [position](const VxTextPiece& candidate) {
        return distanceFrom(position, candidate.x, candidate.x + candidate.width);
    });

    const uint32_t index = piece.indexAtX(paragraph, position, wholeCharacters);
    // The end of a wrapped line is the start of the next, where the caret would show.
    if (index == line.range.end && !isLast(line))
        return std::max(paragraph.previousCharacterIndex(index), line.range.start);
    // No segment follows a final tab, yet the caret can stand behind it.
    const bool behindTab = isLast(line) && index + 1 == line.range.end &&
                           endsWithTab(paragraph.getText(), line.range) && !piece.isRightToLeft() &&
                           x > (segment.getContentRight() + float(segment.right)) / 2;
    // Behind a final tab means past the middle between the text's end and the stop: with those at
    // 40 and 50, beyond 45.
    return behindTab && !wholeCharacters ? line.range.end : index;
}
