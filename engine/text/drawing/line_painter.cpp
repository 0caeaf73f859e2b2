/*
 * Paints one laid-out line by going from line to segments to pieces, and for a partly selected
 * piece on to strips of its text. A piece is first turned into absolute positions and a resolved
 * style, then its text, decorations and link area are drawn, then its box, and the marks of
 * flagged runs follow once the segment's pieces are done. The clip, the selection and the
 * inherited style are read once at construction, and narrower clips are worked out from that first
 * clip, so the context's clip must be in place before a painter is made.
 */
#include "engine/text/drawing/line_painter.h"

#include "engine/core/settings/appearance.h"
#include "engine/drawing/context.h"
#include "engine/drawing/fonts/font.h"
#include "engine/text/layout/text_image.h"
#include "engine/text/link_attributes.h"
#include "engine/text/paragraph.h"
#include "engine/text/text_client.h"

namespace {

// As a mask this keeps the kind of box as well as its presence, so a Box beside a ThreeDBox counts
// as a different box and both close.
constexpr VxTextStyle kBoxStyles = VxTextStyles::Box | VxTextStyles::ThreeDBox;
// The thickness of underline and strikeout is the ascent divided by this and rounded up: an ascent
// of 12 gives 1, an ascent of 20 gives 2.
constexpr float kAscentPerDecorationPixel = 16;
constexpr uint16_t kThreeDBoxWidth = 2;

constexpr VxColor kFlaggedColor = VxColorFromComponents(0xFF00, 0, 0);
constexpr uint16_t kFlaggedLineWidth = 2;
constexpr uint8_t kFlaggedDashes[] = {3, 2};

// Clamps where a plain cast would wrap: 40000 becomes 32767 and not -25536, so a far-off
// coordinate stays on its own side.
int16_t narrowed(int32_t coordinate)
{
    return int16_t(std::clamp<int32_t>(coordinate, INT16_MIN, INT16_MAX));
}

} // namespace

// The paragraph must have an owner, as it is dereferenced here. The inherited style is read
// through m_field, so m_field has to stay declared before m_inheritedStyle.
VxLinePainter::VxLinePainter(VxDrawingContext& context, VxParagraph& paragraph, VxTextPoint origin)
    : m_context(context),
      m_paragraph(paragraph),
      m_layout(paragraph.layout()),
      m_field(*paragraph.getOwner()),
      m_origin(origin),
      m_clip(context.getClip()),
      m_selection(paragraph.getSelectionRange()),
      m_inheritedStyle(m_field.getTextFontAttributes().style)
{}

void VxLinePainter::draw(const VxTextLine& line)
{
    for (const VxLineSegment& segment : m_layout.segmentsOf(line)) {
        if (!segment.isCell) {
            drawSegment(segment);
            continue;
        }
        // Scoped to one pass of the loop, so that the clip of a cell does not carry over to the
        // next segment.
        const VxSavedDrawingState saved(m_context);
        // With the origin at 10, a cell from 0 to 50 and a padding of 2, the text is kept between
        // 11 and 57.
        clipAcross(m_origin.x + segment.left + segment.padding - 1, m_origin.x + segment.right - segment.padding - 1);
        drawSegment(segment);
    }
    m_field.setTextForeground(m_context, VxColorSlot::Foreground);
}

// Images and empty pieces are left before the box code, so they get no box of their own, but they
// still count as neighbours when another piece decides which sides to close.
void VxLinePainter::drawSegment(const VxLineSegment& segment)
{
    const std::span<const VxTextPiece> pieces = m_layout.piecesOf(segment);
    for (size_t number = 0; number < pieces.size(); ++number) {
        const VxTextPiece& own = pieces[number];
        const Piece piece{own, m_paragraph.getRuns()[own.run], styleOf(own),
                          float(m_origin.x) + segment.getContentLeft() + own.x, m_origin.y + own.shift};
        if (own.range.isEmpty())
            continue;
        if (own.showsImage()) {
            own.image->draw(m_context, {VxTextRoundDown(piece.x), piece.baseline});
            continue;
        }
        drawPiece(piece);

        // Neighbours with the same kind of box share one.
        if (const VxTextStyle box = piece.style & kBoxStyles) {
            // A side is closed in a cell, at the end of the segment, or beside another kind of
            // box. The index is unsigned, so the neighbour before piece 0 wraps to a huge number
            // and is caught by the size check.
            const auto closesTowards = [&](size_t other) {
                return segment.isCell || other >= pieces.size() || (styleOf(pieces[other]) & kBoxStyles) != box;
            };
            // In right-to-left text the next piece in order is the one to the left, so the
            // neighbours swap.
            const size_t leftNeighbour = own.isRightToLeft() ? number + 1 : number - 1;
            const size_t rightNeighbour = own.isRightToLeft() ? number - 1 : number + 1;
            drawBox(piece, closesTowards(leftNeighbour), closesTowards(rightNeighbour));
        }
    }
    drawFlaggedMarks(segment);
}

// Adjoining flagged pieces share one dashed line, which keeps the dashes from starting afresh at
// each piece. Pieces at 0 and 10 with widths 10 and 15 give a single line from 0 to 25.
void VxLinePainter::drawFlaggedMarks(const VxLineSegment& segment)
{
    const auto isFlagged = [this](const VxTextPiece& piece) {
        return m_paragraph.getRuns()[piece.run].getFlag(VxTextRunFlags::Flagged);
    };
    const std::span<const VxTextPiece> pieces = m_layout.piecesOf(segment);
    const float origin = float(m_origin.x) + segment.getContentLeft();
    for (auto piece = pieces.begin(); (piece = std::find_if(piece, pieces.end(), isFlagged)) != pieces.end();) {
        float left = piece->x;
        float right = left;
        // Right-to-left pieces may follow each other leftwards, hence both a minimum and a
        // maximum. The loop stops at the first unflagged piece, where the outer search takes up
        // again.
        for (; piece != pieces.end() && isFlagged(*piece); ++piece) {
            left = std::min(left, piece->x);
            right = std::max(right, piece->x + piece->width);
        }
        m_context.setQuality(true);
        m_context.setForeground(kFlaggedColor);
        m_context.setFillStyle({});
        m_context.setDashes(0, kFlaggedDashes);
        m_context.setLineAttributes({kFlaggedLineWidth, VxLineStyle::Dashed});
        // The height comes from the line's baseline and not from that of a piece, so raised or
        // lowered text does not move the mark.
        m_context.drawLine(narrowed(VxTextRoundDown(origin + left)), narrowed(m_origin.y + 1),
                           narrowed(VxTextRoundUp(origin + right)), narrowed(m_origin.y + 1));
        m_context.setLineAttributes({});
        m_context.setQuality(false);
    }
}

// Without a selection the text is drawn once. Otherwise it is drawn up to three times, each time
// clipped to the part before, after or inside the selection, with setColor called between the
// parts.
void VxLinePainter::drawPiece(const Piece& piece)
{
    const VxRunStyle& own = piece.run.getStyle();
    const VxIndexRange range = piece.layout.range;
    // Where the two ranges do not meet, the start passes the end: a selection of 2 to 5 and a
    // piece of 8 to 12 give 8 to 5, which isEmpty has to report as empty.
    const VxIndexRange selected{std::max(m_selection.start, range.start), std::min(m_selection.end, range.end)};
    const auto farLeft = float(m_clip.x);
    const auto farRight = float(m_clip.right());
    if (own.backColor)
        m_context.setBackground(*own.backColor);

    if (selected.isEmpty()) {
        setColor(piece, false);
        drawText(piece, farLeft, farRight);
    } else {
        // The whole text is drawn for each part, so that the selection changes no shapes.
        const auto edgeAt = [&](uint32_t index) {
            // getCursorX counts from the same zero as the piece's own x, so taking that x off
            // first leaves the segment's start to add to.
            return piece.x - piece.layout.x + piece.layout.getCursorX(m_paragraph.getText(), index);
        };
        const bool reversed = piece.layout.isRightToLeft();
        // A selection that starts with a left-to-right piece reaches out to the clip, so parts of
        // glyphs that stick out before the piece get the selected colour too. In reversed text the
        // end of the selection is its left edge.
        const float left =
            selected.start == range.start && !reversed ? farLeft : edgeAt(reversed ? selected.end : selected.start);
        const float right =
            selected.end == range.end && !reversed ? farRight : edgeAt(reversed ? selected.start : selected.end);
        setColor(piece, false);
        drawText(piece, farLeft, left);
        drawText(piece, right, farRight);
        setColor(piece, true);
        drawText(piece, left, right);
    }

    if (own.backColor)
        m_context.setBackground(VxColor{});
    if ((piece.style & VxTextStyles::Link) && own.linkText)
        m_context.drawLink(own.linkText, boxAround(piece, 3).clipped());
}

// Draws what lies between the two positions.
void VxLinePainter::drawText(const Piece& piece, float left, float right)
{
    // Drops the empty strip that drawPiece passes when the selected part already reaches to the
    // edge of the clip.
    if (left >= right)
        return;
    // State is saved only when the strip is narrower than the clip. It is held to the end of the
    // method, so the decorations are cut to the strip as well and take its colour.
    std::optional<VxSavedDrawingState> saved;
    if (left > m_clip.x || right < float(m_clip.right())) {
        saved.emplace(m_context);
        // Both edges round the same way, so neighbouring strips meet without a gap or overlap: an
        // edge at 20.6 ends one strip at 20 and starts the next at 20.
        clipAcross(VxTextRoundDown(left), VxTextRoundDown(right));
    }

    const VxFont* font = piece.layout.font.get();
    const VxIndexRange visible = VxTextPiece::visiblePart(m_paragraph.getText(), piece.layout.range);
    m_context.drawTextSubstring(
        piece.x, narrowed(piece.baseline), m_paragraph.getText(), {visible.start, visible.length()}, font,
        {.fillsBackground = piece.run.getStyle().backColor.has_value(), .rightToLeft = piece.layout.isRightToLeft()});

    const int32_t thickness = VxTextRoundUp(VxFontGetAscent(font) / kAscentPerDecorationPixel);
    // The bar spans the piece's full width, even where visiblePart leaves some of the characters
    // undrawn.
    const auto decorate = [&](int32_t top) {
        m_context.fillRect(
            VxTextRect{VxTextRoundDown(piece.x), top, VxTextRoundUp(piece.layout.width), thickness}.clipped());
    };
    const bool underlinesLink = (piece.style & VxTextStyles::Link) && m_field.getTextLinkAttributes().underline;
    if ((piece.style & VxTextStyles::Underline) || underlinesLink)
        decorate(piece.baseline + thickness);
    // Centres the bar on half the x-height: with an x-height of 8 and a thickness of 1, its top is
    // 4 above the baseline.
    if (piece.style & VxTextStyles::Strikeout)
        decorate(piece.baseline - VxTextRoundDown((VxFontGetXHeight(font) + float(thickness)) / 2));
}

// An open side is hidden by clipping and not by leaving out an edge. For a box from 10 to 50 that
// is open on the right, the clip ends at 49 while the edge is drawn out to 52.
void VxLinePainter::drawBox(const Piece& piece, bool closesLeft, bool closesRight)
{
    const VxSavedDrawingState saved(m_context);
    VxTextRect box = boxAround(piece, 2);
    clipAcross(closesLeft ? m_clip.x : box.x + 1, closesRight ? m_clip.right() : box.right() - 1);
    // An open side moves out of the clip altogether.
    box = VxTextRect::fromEdges(box.x - (closesLeft ? 0 : kThreeDBoxWidth), box.y,
                                box.right() + (closesRight ? 0 : kThreeDBoxWidth), box.bottom());

    // When a style has both bits, the plain box wins.
    if (piece.style & VxTextStyles::Box) {
        m_field.setTextForeground(m_context, VxColorSlot::Border);
        m_context.setLineAttributes({1});
        m_context.drawRect(box.clipped());
        m_context.setLineAttributes({});
    } else {
        m_field.drawTextBevel(m_context, box.clipped(), VxBevelStyle::Raised, kThreeDBoxWidth);
    }
}

// The order of the cases decides. A colour of the run's own comes before the link colour, and both
// come before the selection colours, except that the first case lets selected links on a Macintosh
// look lose their link colour.
void VxLinePainter::setColor(const Piece& piece, bool selected)
{
    const std::optional<VxColor>& ownColor = piece.run.getStyle().foreColor;
    if (selected && !ownColor && Vxlook == VxLook::Macintosh && !m_field.hasTextOption(VxTextOption::AutoArm)) {
        // Text keeps to the selected-text colour unless the field's foreground equals its hilite;
        // then the background colour is what still stands out.
        const bool wouldVanish =
            m_field.getTextPixel(VxColorSlot::Foreground) == m_field.getTextPixel(VxColorSlot::Hilite);
        m_field.setTextForeground(m_context, wouldVanish ? VxColorSlot::Background : VxColorSlot::SelectedText, false,
                                  true, true);
    } else if (const std::optional<VxColor> color = ownColor ? ownColor : linkColorOf(piece)) {
        m_context.setForeground(*color);
        m_context.setFillStyle({});
    } else if (selected) {
        m_field.setTextForeground(
            m_context, Vxlook == VxLook::Macintosh ? VxColorSlot::SelectedText : VxColorSlot::SelectedTextOnHilite,
            false, true, true);
    } else {
        m_field.setTextForeground(m_context, VxColorSlot::Text);
    }
}

// Narrows only sideways; top and bottom come from the clip that was found at construction.
void VxLinePainter::clipAcross(int32_t left, int32_t right)
{
    m_context.clipToRect(VxTextRect::fromEdges(left, m_clip.y, right, m_clip.bottom()).clipped());
}

// A run's own style replaces the inherited one as a whole. A run whose style is set but has no
// bits is plain even in an underlined field.
VxTextStyle VxLinePainter::styleOf(const VxTextPiece& piece) const
{
    return m_paragraph.getRuns()[piece.run].getStyle().textStyle.value_or(m_inheritedStyle);
}

// The hilited state is tested first, so a visited link under the pointer or otherwise hilited
// shows the hilite colour.
std::optional<VxColor> VxLinePainter::linkColorOf(const Piece& piece) const
{
    if (!(piece.style & VxTextStyles::Link))
        return std::nullopt;
    const VxLinkAttributes links = m_field.getTextLinkAttributes();
    if (piece.run.getFlag(VxTextRunFlags::LinkHilited))
        return links.hiliteColor.color;
    return piece.run.getFlag(VxTextRunFlags::LinkVisited) ? links.visitedColor.color : links.color.color;
}

// For x 10.4, baseline 30, ascent 12.7, descent 3.2, width 40.8 and an extra width of 2, the box
// starts at 9 and 18 and measures 42 by 15. One unit of the extra width makes up for the shift to
// the left.
VxTextRect VxLinePainter::boxAround(const Piece& piece, int32_t extraWidth)
{
    const int32_t ascent = VxTextRoundDown(VxFontGetAscent(piece.layout.font.get()));
    const int32_t descent = VxTextRoundDown(VxFontGetDescent(piece.layout.font.get()));
    return {VxTextRoundDown(piece.x) - 1, piece.baseline - ascent, VxTextRoundDown(piece.layout.width) + extraWidth,
            ascent + descent};
}
