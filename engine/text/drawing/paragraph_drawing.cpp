// Draws a paragraph: its background, and for each line the selection, list marker, text and marks, and last its frame.

#include "engine/core/settings/appearance.h"
#include "engine/core/theme/theme.h"
#include "engine/drawing/context.h"
#include "engine/text/drawing/line_painter.h"
#include "engine/text/drawing/paragraph_borders.h"
#include "engine/text/paragraph.h"
#include "engine/text/text_client.h"

namespace {

// Twice the thickness of the line under the whole composition, so that the clause stands out from
// it.
constexpr int32_t kClauseLineWidth = 2;
// The hilite of a list field's line reaches this far beyond the margins.
constexpr int32_t kListHiliteOutset = 2;

// Paints the background and lines of one paragraph, in the coordinates of the context: positions
// within the paragraph are moved by m_origin in the box methods, and the rest builds on those. It
// needs a paragraph with an owner, and it holds the marks by reference, so they must outlive it.
class ParagraphPainter {
public:
    ParagraphPainter(VxDrawingContext& context, VxParagraph& paragraph, VxTextPoint origin,
                     const VxParagraphMarks& marks)
        : m_context(context),
          m_paragraph(paragraph),
          m_layout(paragraph.layout()),
          m_field(*paragraph.getOwner()),
          m_origin(origin),
          m_marks(marks)
    {}

    void draw()
    {
        // Colours and clips set while painting end with this scope. The borders are drawn after
        // it, by the caller.
        const VxSavedDrawingState saved(m_context);
        if (const std::optional<uint32_t> background = m_paragraph.getAttributes().backgroundColor) {
            setColor(VxColorFromPixel(*background));
            fill(m_paragraph.getFrame().background.offsetBy(m_origin.x, m_origin.y));
            m_field.setTextForeground(m_context, VxColorSlot::Foreground);
        }

        const VxRectangle clip = m_context.getClip();
        for (const VxTextLine& line : m_layout.lines) {
            // The space above the first line and below the last is painted with those lines by
            // drawSelection, so a clip that touches only this space must still reach them.
            const VxTextRect reach = withSpacing(line, boxOf(line));
            // With a fixed line height, tall text reaches beyond its line.
            const int32_t overhang = std::max(line.getHeight() - m_paragraph.getLineHeight(line), 0);
            // Lines run from top to bottom, so the first one that starts below the clip ends the
            // loop. A line from 100 to 115 with text 20 high has an overhang of 5 and is still
            // drawn for a clip that ends at 96.
            if (reach.y - overhang >= clip.bottom())
                break;
            if (reach.bottom() + overhang > clip.y)
                drawLine(line);
        }
    }

private:
    // The height is the one the paragraph gives the line, which can be less than the height of its
    // text when line heights are fixed.
    VxTextRect boxOf(const VxTextLine& line) const
    {
        return {m_origin.x + m_paragraph.getLineX(line), m_origin.y + m_paragraph.getLineTop(line), line.getWidth(),
                m_paragraph.getLineHeight(line)};
    }

    VxTextRect withSpacing(const VxTextLine& line, VxTextRect box) const
    {
        return VxTextRect::fromEdges(box.x, box.y - (m_layout.isFirst(line) ? m_paragraph.getTopSpace() : 0),
                                     box.right(),
                                     box.bottom() + (m_layout.isLast(line) ? m_paragraph.getBottomSpace() : 0));
    }

    // The cursor position counts from the start of the line, so the line's own x is added.
    int32_t xOf(const VxTextLine& line, uint32_t index, VxCaretAffinity affinity) const
    {
        return boxOf(line).x + VxTextRoundDown(m_layout.getCursorX(m_paragraph, line, index, affinity));
    }

    // The line's box, narrowed to the part of the range that is on it.
    VxTextRect boxOf(const VxTextLine& line, VxIndexRange range) const
    {
        const VxTextRect box = boxOf(line);
        const int32_t from = xOf(line, std::max(range.start, line.range.start), VxCaretAffinity::Leading);
        const int32_t to = xOf(line, std::min(range.end, line.range.end), VxCaretAffinity::Trailing);
        // In right-to-left text the start of the range lies to the right of its end, so the two
        // are put in order.
        return VxTextRect::fromEdges(std::min(from, to), box.y, std::max(from, to), box.bottom());
    }

    // Ends are exclusive: a range of 10 to 12 does not touch a line of 5 to 10.
    static bool touches(VxIndexRange range, const VxTextLine& line)
    {
        return !range.isEmpty() && range.start < line.range.end && range.end > line.range.start;
    }

    // Empty areas are dropped here, so callers can pass spacing or strips that may turn out to
    // have no size.
    void fill(const VxTextRect& rect) const
    {
        if (!rect.isEmpty())
            m_context.fillRect(rect.clipped());
    }

    void setColor(const VxColor& color) const
    {
        m_context.setForeground(color);
        m_context.setFillStyle({});
    }

    // The order sets what covers what: the selection is a filled area and has to lie under the
    // marker and the text, while the found box and the composition lines go over them.
    void drawLine(const VxTextLine& line) const
    {
        const VxTextRect box = boxOf(line);
        // With a fixed line height the field's largest ascent is used, so that baselines stay
        // evenly spaced whatever fonts a line holds.
        const int32_t ascent = m_field.getFixedLineHeight() != 0 ? m_field.getMaxAscent() : VxTextRoundUp(line.ascent);
        // The baseline is the last row of the ascent: a top of 100 and an ascent of 12 give 111.
        const VxTextPoint baseline{box.x, box.y + ascent - 1};

        if (m_paragraph.hasSelection())
            drawSelection(line);
        if (m_layout.isFirst(line) && m_paragraph.getAttributes().isList())
            drawListMarker(baseline);
        VxLinePainter(m_context, m_paragraph, baseline).draw(line);
        if (touches(m_marks.found, line))
            drawFoundText(line);
        if (touches(m_marks.composition, line))
            drawComposition(line);
    }

    void drawListMarker(VxTextPoint baseline) const
    {
        // This is the counterpart of the test in VxLinePainter::setColor. Under these conditions
        // the foreground differs from the hilite, so the marker can keep it.
        const bool staysLegible =
            Vxlook == VxLook::Macintosh && !m_field.hasTextOption(VxTextOption::AutoArm) &&
            m_field.getTextPixel(VxColorSlot::Foreground) != m_field.getTextPixel(VxColorSlot::Hilite);
        // The marker stands before the text, so it lies on the hilite only if the selection fills
        // the row from its edge.
        const bool reversed = startsAtRowEdge() && !staysLegible;
        m_field.setTextForeground(m_context, reversed ? VxColorSlot::Background : VxColorSlot::Foreground);
        // The temporary rectangle serves only to bring y into the range that clipped yields.
        m_context.drawText(float(baseline.x - m_paragraph.getListMarkerIndent()), VxTextRect{0, baseline.y}.clipped().y,
                           m_paragraph.getListMarker(), m_field.getTextFont().get());
    }

    // Whether the selection enters the first line from the left.
    bool startsAtRowEdge() const
    {
        // A field's first paragraph has nothing before it for a selection to come from, so
        // selecting from its start does not fill the left edge, unless the field behaves as a
        // list.
        return m_paragraph.isSelectedFromStart() &&
               (m_paragraph.prev() || m_field.hasTextOption(VxTextOption::ListBehavior));
    }

    // All that a selection covers of a line which it passes through.
    VxTextRect rowOf(const VxTextLine& line) const
    {
        VxTextRect row = boxOf(line);
        row.x = m_origin.x;
        // Whichever is wider counts, so the hilite still reaches across a paragraph that runs
        // beyond the layout width.
        row.width = std::max(m_field.getLayoutWidth(), m_paragraph.getWidth());
        if (m_field.hasTextOption(VxTextOption::ListBehavior)) {
            // With a border of 1 the outset is 1; margins of 4 on both sides then move the row 5
            // to the left and widen it by 10. A border wider than 2 makes the outset negative and
            // pulls the row in.
            const int32_t outset = kListHiliteOutset - m_field.getTextBorderWidth();
            row.x -= m_field.getTextMargins().left + outset;
            row.width += m_field.getTextMargins().left + m_field.getTextMargins().right + 2 * outset;
        }
        // The grid line above has no room of its own then, and must stay visible.
        if (m_paragraph.getHGrid() && m_paragraph.getTopAllowance() == 0)
            row = VxTextRect::fromEdges(row.x, row.y + 1, row.right(), row.bottom());
        return row;
    }

    // Fills the hilite in up to three kinds of areas: the row beside the text where the selection
    // comes from or goes to another line, the selected text itself, and the paragraph's spacing
    // above or below. What was filled beside and under the text is gathered in one rectangle for
    // drawTextHilite.
    void drawSelection(const VxTextLine& line) const
    {
        const VxIndexRange selection = m_paragraph.getSelectionRange();
        const bool isFirst = m_layout.isFirst(line);
        const bool isLast = m_layout.isLast(line);
        // A line other than the first is entered when the selection starts before it and goes on
        // past its start; whether the first line is entered depends on the paragraph before.
        const bool entersLine =
            isFirst ? startsAtRowEdge() : selection.start < line.range.start && selection.end > line.range.start;
        const bool leavesLine =
            isLast ? m_paragraph.isSelectedToEnd() : selection.start < line.range.end && selection.end > line.range.end;
        // touches is false for an empty range, so the two flags are asked as well: a selection can
        // pass an edge of the paragraph without covering characters.
        if (!entersLine && !leavesLine && !touches(selection, line))
            return;

        const VxTextRect row = rowOf(line);
        const VxTextRect box = boxOf(line);
        VxTextRect covered{};
        // The gathered rectangle also spans gaps between fills: 10 to 30 and then 50 to 70 give 10
        // to 70.
        const auto cover = [&](int32_t left, int32_t right) {
            if (left >= right)
                return;
            fill(VxTextRect::fromEdges(left, row.y, right, row.bottom()));
            covered = VxTextRect::fromEdges(covered.isEmpty() ? left : std::min(left, covered.x), row.y,
                                            covered.isEmpty() ? right : std::max(right, covered.right()), row.bottom());
        };

        m_field.setTextForeground(m_context, VxColorSlot::Hilite, false, true);
        if (entersLine && leavesLine) {
            cover(row.x, row.right());
        } else {
            // Reading direction decides which side of the row belongs to which end: in a
            // right-to-left paragraph the selection leaves on the left and enters on the right.
            if (m_layout.isRightToLeft ? leavesLine : entersLine)
                cover(row.x, box.x);
            if (m_layout.isRightToLeft ? entersLine : leavesLine)
                cover(box.right(), row.right());
            for (const VxLineSegment& segment : m_layout.segmentsOf(line))
                coverSelectedText(segment, box.x, selection, cover);
        }

        // Filled directly and not through cover, so the gathered rectangle keeps the height of the
        // row. The padding next to the line is left out.
        if (isFirst && entersLine)
            fill(VxTextRect::fromEdges(row.x, m_origin.y, row.right(), box.y - m_paragraph.getPadding()));
        if (isLast && leavesLine)
            fill(VxTextRect::fromEdges(row.x, box.bottom() + m_paragraph.getPadding(), row.right(),
                                       m_origin.y + m_paragraph.getHeight()));
        if (!covered.isEmpty())
            m_field.drawTextHilite(m_context, covered.clipped());
    }

    // The segment must hold at least one piece, as the first and last are read without a check.
    // Positions in it count from lineX, the left edge of the line's box.
    void coverSelectedText(const VxLineSegment& segment, int32_t lineX, VxIndexRange selection, auto cover) const
    {
        const VxStringRef text = m_paragraph.getText();
        const std::span<const VxTextPiece> pieces = m_layout.piecesOf(segment);
        const VxIndexRange whole{pieces.front().range.start, pieces.back().range.end};
        // A fully selected segment is filled from edge to edge, which takes in its padding and the
        // gap of its tab in one go.
        if (selection.start <= whole.start && selection.end >= whole.end)
            return cover(lineX + segment.left, lineX + segment.right);

        const auto at = [&](float x) { return lineX + VxTextRoundDown(segment.getContentLeft() + x); };
        for (const VxTextPiece& piece : pieces) {
            // Pieces are handled one by one because a selection that is unbroken in the text can
            // fall into separate areas where directions mix.
            const VxIndexRange part{std::max(selection.start, piece.range.start),
                                    std::min(selection.end, piece.range.end)};
            if (part.isEmpty())
                continue;
            const float from = piece.getCursorX(text, part.start);
            const float to = piece.getCursorX(text, part.end);
            cover(at(std::min(from, to)), at(std::max(from, to)));
        }
        // With the end of the segment goes the gap that its tab leaves.
        if (selection.start < whole.end && selection.end >= whole.end) {
            if (pieces.back().isRightToLeft() && m_layout.isRightToLeft)
                cover(lineX + segment.left, at(0));
            else
                cover(at(segment.textWidth), lineX + segment.right);
        }
    }

    // The box is open on the sides where the range goes on in another line.
    void drawFoundText(const VxTextLine& line) const
    {
        const VxTextRect box = boxOf(line, m_marks.found);
        fill({box.x, box.y, box.width, 1});
        fill({box.x, box.bottom() - 1, box.width, 1});
        // For a range of 8 to 14 over lines of 0 to 10 and 10 to 20, the first line gets the left
        // side and the second the right.
        if (m_marks.found.start >= line.range.start)
            fill({box.x, box.y, 1, box.height});
        if (m_marks.found.end <= line.range.end)
            fill({box.right() - 1, box.y, 1, box.height});
    }

    // A thin grey line runs under the whole composition, and the clause line is drawn afterwards
    // so that it covers the grey where both meet.
    void drawComposition(const VxTextLine& line) const
    {
        const auto underline = [&](VxIndexRange range, const VxColor& color, int32_t thickness) {
            const VxTextRect box = boxOf(line, range);
            setColor(color);
            fill({box.x, box.bottom() - thickness, box.width, thickness});
        };
        underline(m_marks.composition, VxDrawingContext::getGray(), 1);
        // Without a converted clause, the platform's own look underlines the whole composition.
        const VxIndexRange clause = m_marks.clause.isEmpty() && VxThemeIsNative()
                                        ? m_marks.composition
                                        : VxIndexRange{m_marks.composition.start + m_marks.clause.start,
                                                       m_marks.composition.start + m_marks.clause.end};
        // An empty clause stops here when the theme is not native, as does one that lies wholly on
        // another line of the composition.
        if (touches(clause, line))
            underline(clause, kVxBlack, kClauseLineWidth);
        m_field.setTextForeground(m_context, VxColorSlot::Foreground);
    }

    VxDrawingContext& m_context;
    VxParagraph& m_paragraph;
    const VxParagraphLayout& m_layout;
    const VxTextClient& m_field;
    VxTextPoint m_origin;
    const VxParagraphMarks& m_marks;
};

} // namespace

// The owner is checked here because both the painter and the border code dereference it. The
// borders change the colour outside the painter's saved state, which is why the foreground is set
// again at the end.
void VxParagraph::draw(VxDrawingContext& context, VxTextPoint origin, const VxParagraphMarks& marks)
{
    if (isHidden() || !getOwner())
        return;
    ParagraphPainter(context, *this, origin, marks).draw();
    VxParagraphDrawBorders(context, *this, origin);
    getOwner()->setTextForeground(context, VxColorSlot::Foreground);
}
