// Turns the runs of a paragraph into lines.

#include "engine/drawing/fonts/font.h"
#include "engine/text/layout/line_breaker.h"
#include "engine/text/layout/text_image.h"
#include "engine/text/paragraph_list.h"
#include "engine/text/text_client.h"

#include <new>

namespace {

// Answers the index just past the first tab in the range, or the range's end if it has none. For
// "ab\tc" at 5 to 9, the tab is at 2 within the slice, so the answer is 5 + 2 + 1 = 8.
uint32_t findEndOfTab(VxTextView text, VxIndexRange range)
{
    const VxTextView part = text.slice({range.start, range.length()});
    const size_t tab = part.isNative() ? part.nativeView().find('\t') : part.unitsView().find(u'\t');
    return tab == std::string_view::npos ? range.end : range.start + uint32_t(tab) + 1;
}

// Without a field the font is null, and a run without font attributes shares the field's own font
// object. Any other run gets a font made from its attributes, with the field's passed along as the
// inherited ones.
std::shared_ptr<VxFont> resolveFont(const VxTextRun& run, const VxTextClient* field)
{
    if (!field || !field->getTextFont() || !run.getStyle().hasFontAttributes())
        return field ? field->getTextFont() : nullptr;
    const VxFontAttributes inherited = field->getTextFontAttributes();
    const VxRunFont font = run.getFontAttributes({inherited.name, inherited.size, inherited.style});
    // Carries the field font's printing format over, so that a styled run is not measured
    // differently from the plain text around it.
    const VxFontStyle purpose = VxFontIsFormatForPrinting(field->getTextFont().get()) ? kVxFontStyleForPrinting : 0;
    return VxFontCreate(font.name, VxFontStyleFromTextStyle(font.style) | purpose, font.size);
}

// Reverses every stretch of each level and above, from the highest level down to the lowest odd one.
void resolveVisualOrder(std::span<VxTextPiece> pieces)
{
    // A lone piece keeps the x and visualIndex of 0 that it was made with.
    if (pieces.size() == 1)
        return;
    // Only pointers are reordered. The pieces themselves stay in text order, which the binary
    // searches over them by index depend on.
    std::vector<VxTextPiece*> order;
    for (VxTextPiece& piece : pieces)
        order.push_back(&piece);

    // Levels 0 1 2 1 0 for pieces A B C D E: level 2 reverses C alone, level 1 reverses B C D, and
    // the order from the left becomes A D C B E.
    for (uint8_t level = std::ranges::max(pieces, {}, &VxTextPiece::bidiLevel).bidiLevel; level > 0; --level) {
        const auto isDeep = [level](const VxTextPiece* piece) { return piece->bidiLevel >= level; };
        for (auto from = order.begin(); from != order.end();) {
            from = std::find_if(from, order.end(), isDeep);
            const auto to = std::find_if_not(from, order.end(), isDeep);
            std::reverse(std::exchange(from, to), to);
        }
    }

    // Adds up the widths from left to right, so every piece must have been measured before.
    float x = 0;
    uint32_t visualIndex = 0;
    for (VxTextPiece* piece : order) {
        piece->visualIndex = visualIndex++;
        piece->x = std::exchange(x, x + piece->width);
    }
}

// Serves for one build of one paragraph. The runs are first cut into waiting pieces that end at
// tabs; then each line takes pieces from the front of those, segment by segment, and appends them
// to the draft. What a line break cuts off goes back to the front for the next line.
class LineBuilder {
public:
    LineBuilder(const VxParagraph& paragraph, VxLayoutDraft& layout)
        : m_paragraph(paragraph),
          m_layout(layout),
          m_text(paragraph.getText()),
          m_stops(paragraph.getTabStops()),
          m_alignments(paragraph.getTabAlignments()),
          m_wraps(!paragraph.getDontWrap()),
          m_hasCells(paragraph.getVGrid()),
          m_mirrored(paragraph.getOwner() && paragraph.getOwner()->getTextDirection() == VxBidiDirection::RightToLeft)
    {}

    void build()
    {
        // Borrowed from the layout before, so that a paragraph allocates little; a layout within this one finds none.
        static Scratch spare;
        Scratch scratch = std::move(spare);
        scratch.waiting.clear();
        // The widths belong to the text of the paragraph laid out before, and would be wrong for
        // this one.
        scratch.widths.clear();
        m_waiting = &scratch.waiting;
        m_widths = &scratch.widths;

        cutRunsAtTabs();
        // Each line has to move m_next on or shorten the piece there, or this would not end.
        while (m_next < m_waiting->size())
            addLine();

        scratch.waiting.clear(); // Lets go of the fonts and images.
        spare = std::move(scratch);
    }

private:
    bool endsWithTab(const VxTextPiece& piece) const
    {
        return !piece.range.isEmpty() && VxStringGetCharAtIndex(m_text, piece.range.end - 1) == '\t';
    }

    // A single piece is reused as the template for all. Its range.end carries over from run to
    // run, so the runs must follow each other without gaps.
    void cutRunsAtTabs()
    {
        VxTextClient* field = m_paragraph.getOwner();
        // While the list is closed no image is resolved, and such a run is laid out as its text.
        const bool showsImages = field && m_paragraph.getList()->isOpen();
        VxTextPiece piece;
        for (const VxTextRun& run : m_paragraph.getRuns()) {
            piece.font = resolveFont(run, field);
            piece.image =
                showsImages && run.hasImageSource() ? field->resolveTextImage(run.getStyle().imageSource) : nullptr;
            piece.shift = run.getStyle().textShift.value_or(0);
            piece.bidiLevel = run.getBidiLevel();
            // Runs at least once, so that a run without text still gives a piece, whose font can
            // lend a line its height.
            do {
                // Each piece starts where the last one ended. A run "ab\tcd\te" at 0 to 7 gives 0
                // to 3, 3 to 6 and 6 to 7.
                piece.range = {piece.range.end, findEndOfTab(VxStringGetView(m_text), {piece.range.end, run.getEnd()})};
                m_waiting->push_back(piece);
            } while (piece.range.end < run.getEnd());
            ++piece.run;
        }
    }

    // The waiting pieces up to the next tab.
    std::span<VxTextPiece> nextSegment()
    {
        // The place is kept between calls, so a segment that wraps over many lines is not searched
        // again for its tab from the start. Once m_next has passed it, the search begins anew
        // there.
        m_segmentLast = std::max(m_segmentLast, m_next);
        while (m_segmentLast + 1 < m_waiting->size() && !endsWithTab((*m_waiting)[m_segmentLast]))
            ++m_segmentLast;
        return std::span(*m_waiting).subspan(m_next, m_segmentLast + 1 - m_next);
    }

    // Where a segment begins when the one before it ends at x. Stops go on at the interval of the last two.
    int32_t getTabStop(uint32_t number, int64_t x) const
    {
        if (number == 0)
            return 0;
        // Reckoned in 64 bits, so that multiplying the interval cannot overflow before the result
        // is turned into a distance.
        int64_t stop = 0;
        if (!m_stops.empty()) {
            const int64_t last = m_stops.back();
            // A single stop repeats at its own distance from 0.
            const int64_t interval = m_stops.size() == 1 ? last : last - m_stops[m_stops.size() - 2];
            // Cells take their stop by column number, whatever the text's width; other text takes
            // the first stop beyond x. With stops 50 and 120 the interval is 70: column 3 ends at
            // 190, while text ending at 200 goes on to 120 + 70 * 2 = 260. An interval of 0 or
            // less is kept out of the division.
            if (m_hasCells)
                stop =
                    number <= m_stops.size() ? m_stops[number - 1] : last + interval * (number - std::ssize(m_stops));
            else if (const auto ahead = std::ranges::find_if(m_stops, [x](int64_t at) { return at > x; });
                     ahead != m_stops.end())
                stop = *ahead;
            else
                stop = interval > 0 ? last + interval * ((x - last) / interval + 1) : x;
        }
        // Where the interval gave no stop beyond x, this still moves the next segment on by one.
        return VxTextDistance(stop == x ? stop + 1 : stop);
    }

    VxTabAlign getAlignment(uint32_t number) const
    {
        if (m_alignments.empty())
            return m_mirrored ? VxTabAlign::Right : VxTabAlign::Left;
        // The last alignment serves all later segments too: with two given, segment 5 takes the
        // second.
        return m_alignments[std::min<size_t>(number, m_alignments.size() - 1)];
    }

    // Takes segments until a break is found or nothing waits. Pieces left over begin the next
    // line.
    void addLine()
    {
        VxTextLine line;
        line.firstSegment = uint32_t(m_layout.segments.size());
        line.range.start = (*m_waiting)[m_next].range.start;
        // Whether the draft has lines yet tells if this is the first one, which may have a width
        // of its own.
        const int32_t room = m_paragraph.getLineWidth(m_layout.lines.empty());

        VxLineBreak lineBreak;
        for (int32_t left = 0; lineBreak.kind == VxLineBreak::Kind::None && m_next < m_waiting->size();) {
            const std::span<VxTextPiece> pieces = nextSegment();
            // The room left shrinks with each segment. The finder is told whether the line has a
            // segment already, because a break before the segment on an empty line would leave
            // that line with nothing and m_next where it was.
            if (m_wraps)
                lineBreak = VxFindLineBreak(m_paragraph, pieces, float(room - left), line.segmentCount > 0, *m_widths);
            if (lineBreak.kind == VxLineBreak::Kind::BeforeSegment)
                break;
            left = addSegment(line, left, pieces.size(), lineBreak);
        }
        // Relies on at least one piece having been added, as does finishLine.
        line.range.end = m_layout.pieces.back().range.end;
        finishLine(line, room);
    }

    // Answers where the next one begins.
    int32_t addSegment(VxTextLine& line, int32_t left, size_t count, const VxLineBreak& lineBreak)
    {
        const bool breaks = lineBreak.kind != VxLineBreak::Kind::None;
        VxLineSegment segment;
        segment.firstPiece = uint32_t(m_layout.pieces.size());
        // lineBreak.piece counts within the segment, and the piece it names still belongs to this
        // line.
        segment.pieceCount = uint32_t(breaks ? lineBreak.piece + 1 : count);
        // A forced break cuts even at the very end of a piece. The empty rest that stays waiting
        // then makes sure that another line follows, also at the end of the paragraph.
        const bool cutsLast = breaks && (lineBreak.index < (*m_waiting)[m_next + segment.pieceCount - 1].range.end ||
                                         lineBreak.kind == VxLineBreak::Kind::Forced);
        // A piece that the break cuts stays waiting with the rest of its text; the others move.
        for (uint32_t taken = 0; taken < segment.pieceCount; ++taken) {
            VxTextPiece& piece = (*m_waiting)[m_next++];
            // The cut piece is copied, as both halves need its font and image. The others are
            // moved, which leaves their waiting places without either.
            if (cutsLast && taken + 1 == segment.pieceCount)
                m_layout.pieces.push_back(piece);
            else
                m_layout.pieces.push_back(std::move(piece));
        }
        // Steps back to the cut piece and shares it out: a piece 0 to 5 cut at 3 leaves 0 to 3
        // here and 3 to 5 waiting.
        if (cutsLast)
            m_layout.pieces.back().range.end = (*m_waiting)[--m_next].range.start = lineBreak.index;

        const std::span<VxTextPiece> pieces = std::span(m_layout.pieces).subspan(segment.firstPiece);
        for (VxTextPiece& piece : pieces) {
            // The number that the segment will have once it is pushed below.
            piece.segment = uint32_t(m_layout.segments.size());
            // The break finder works on the waiting pieces themselves, and says whether their
            // widths are filled in already.
            if (!lineBreak.measured)
                piece.width = piece.measureRange(m_text, piece.range, *m_widths);
            segment.textWidth += piece.width;
            line.ascent = std::max(line.ascent, piece.getAscent());
            line.descent = std::max(line.descent, piece.getDescent());
            line.leading = std::max(line.leading, piece.getLeading());
        }
        resolveVisualOrder(pieces);

        segment.isCell = m_hasCells;
        segment.padding = m_hasCells ? m_paragraph.getCellPadding() : 0;
        // Has to be read before segmentCount is raised below: alignments count from 0, while the
        // first stop has number 1.
        segment.alignment = getAlignment(line.segmentCount);
        segment.left = left;
        // The text's end is rounded up before the stop is looked for. From a left of 0, a width of
        // 50.2 gives 51, which is past a stop at 50.
        segment.right = getTabStop(++line.segmentCount, left + VxTextRoundUp(segment.textWidth));
        m_layout.segments.push_back(segment);
        return segment.right;
    }

    // Settles the width first, since mirroring, alignment and the area to repaint are all derived
    // from it.
    void finishLine(VxTextLine& line, int32_t room)
    {
        VxLineSegment& last = m_layout.segments.back();
        // Text aligned to the far side of its segment is placed against the stop, so that stop has
        // to remain.
        const bool needsStop = last.alignment == (m_mirrored ? VxTabAlign::Left : VxTabAlign::Right);
        line.width = float(last.right);
        // Otherwise the line ends with its text and not at the next stop: left 50 and a text width
        // of 33.4 give a line width of 83.4 and a right of 84.
        if (!m_hasCells && !needsStop && !endsWithTab(m_layout.pieces.back())) {
            line.width = float(last.left) + last.textWidth;
            last.right = line.getWidth();
        }
        if (const int32_t gridWidth = m_paragraph.getGridWidth(); gridWidth != 0)
            line.width = float(gridWidth);

        // Swaps each segment's edges about the line's width: in a line of 200, a segment from 0 to
        // 50 comes to lie from 150 to 200. Pieces need no change, as their x counts from their
        // segment's content.
        if (m_mirrored) {
            for (VxLineSegment& segment : std::span(m_layout.segments).subspan(line.firstSegment))
                segment.left = line.getWidth() - std::exchange(segment.right, line.getWidth() - segment.left);
        }
        // A line that does not wrap keeps an offset of 0.
        if (m_wraps)
            line.alignmentOffset = getAlignmentOffset(float(room) - line.width);

        VxTextMetrics& metrics = m_layout.metrics;
        // The line gets the height summed up so far, and its own is then added for the next.
        line.heightAbove = std::exchange(metrics.height, VxTextDistance(metrics.height + line.getHeight()));
        metrics.ascent = std::max(metrics.ascent, VxTextRoundUp(line.ascent + line.leading));
        metrics.descent = std::max(metrics.descent, VxTextRoundUp(line.descent));
        // Has to follow the last change of the width, which it copies into redrawWidth.
        line.markDirty();
        m_layout.lines.push_back(line);
    }

    // In a mirrored paragraph, any alignment but centred takes the whole slack, which puts the
    // line at the right. The slack is negative when the line is wider than its room.
    int32_t getAlignmentOffset(float slack) const
    {
        const VxTextAlign align = m_paragraph.getTextAlign();
        if (align != VxTextAlign::Center && align != VxTextAlign::Right && !m_mirrored)
            return 0;
        const float offset = align == VxTextAlign::Center ? slack / 2 : slack;
        return offset < 0 ? VxTextRoundUp(offset) : VxTextRoundDown(offset);
    }

    const VxParagraph& m_paragraph;
    VxLayoutDraft& m_layout;
    VxStringRef m_text;
    // Views of the paragraph's own tab settings, as are the alignments.
    std::span<const uint16_t> m_stops;
    std::span<const VxTabAlign> m_alignments;
    // When false, no break is looked for and the whole paragraph becomes one line.
    bool m_wraps;
    // Tab stops then bound the columns of a grid.
    bool m_hasCells;
    bool m_mirrored; // The first segment is at the right.

    struct Scratch {
        std::vector<VxTextPiece> waiting;
        VxRunWidths widths;
    };

    // Points into the scratch of build, and is of use only while that runs.
    std::vector<VxTextPiece>* m_waiting = nullptr;
    VxRunWidths* m_widths = nullptr; // Of runs of this paragraph's text.
    size_t m_next = 0;               // The first that is not on a line yet.
    size_t m_segmentLast = 0;
};

} // namespace

// A paragraph that waits for its layout is stale in its tree already, as every change marks it there.
void VxParagraph::invalidateLayout()
{
    if (m_needsLayout)
        return;
    // The old layout is kept, because layout() still reads the widths of its lines to know what to
    // repaint.
    m_needsLayout = true;
    VxParagraphTree::geometryChanged(*this);
}

// The vectors keep their capacity, which is what makes a spare draft worth holding. The metrics
// must go back to their defaults, as finishLine adds to them.
void VxLayoutDraft::clear()
{
    lines.clear();
    segments.clear();
    pieces.clear();
    metrics = {};
    isRightToLeft = false;
}

namespace {

// Moves the elements to the place, and answers the first place after them.
template<typename Element>
std::byte* placeElements(std::vector<Element>& elements, std::byte* place, std::span<Element>& placed)
{
    // The memory holds no objects yet, so they are constructed there and not assigned. The
    // moved-from elements stay in the vector until the draft is cleared.
    auto* const first = reinterpret_cast<Element*>(place);
    std::uninitialized_move(elements.begin(), elements.end(), first);
    placed = {first, elements.size()};
    return place + elements.size() * sizeof(Element);
}

} // namespace

std::unique_ptr<VxParagraphLayout> VxParagraphLayout::make(VxLayoutDraft& draft)
{
    // Each array is as aligned as the one after it needs.
    static_assert(alignof(VxParagraphLayout) >= alignof(VxTextPiece) &&
                  sizeof(VxParagraphLayout) % alignof(VxTextPiece) == 0);
    static_assert(alignof(VxTextPiece) >= alignof(VxTextLine) && sizeof(VxTextPiece) % alignof(VxTextLine) == 0);
    static_assert(alignof(VxTextLine) >= alignof(VxLineSegment) && sizeof(VxTextLine) % alignof(VxLineSegment) == 0);
    // One block holds the layout, then the pieces, lines and segments, in falling order of
    // alignment, so no padding is needed between them.
    const size_t size = sizeof(VxParagraphLayout) + draft.pieces.size() * sizeof(VxTextPiece) +
                        draft.lines.size() * sizeof(VxTextLine) + draft.segments.size() * sizeof(VxLineSegment);
    auto* const block = static_cast<std::byte*>(::operator new(size));
    // Owned from here on. Deleting the layout gives back the whole block, arrays included.
    std::unique_ptr<VxParagraphLayout> layout(new (block) VxParagraphLayout);
    std::byte* place = block + sizeof(VxParagraphLayout);
    place = placeElements(draft.pieces, place, layout->pieces);
    place = placeElements(draft.lines, place, layout->lines);
    placeElements(draft.segments, place, layout->segments);
    layout->metrics = draft.metrics;
    layout->isRightToLeft = draft.isRightToLeft;
    draft.clear();
    return layout;
}

VxParagraphLayout::~VxParagraphLayout()
{
    // Only the pieces hold fonts and images to let go of; lines and segments are plain numbers.
    std::destroy(pieces.begin(), pieces.end());
}

// The block is larger than the type, so it must not reach a global delete that is told the type's
// size.
void VxParagraphLayout::operator delete(void* block)
{
    ::operator delete(block);
}

// Lays the paragraph out if it has changed, and otherwise answers what is there. The reference
// holds only until a later call makes a new layout.
const VxParagraphLayout& VxParagraph::layout()
{
    if (m_layout && !m_needsLayout)
        return *m_layout;

    // Borrowed from the layout before, so that only the layout itself is allocated; a layout within this one finds
    // none.
    static VxLayoutDraft spare;
    VxLayoutDraft draft = std::move(spare);
    draft.clear();
    // The runs must be settled before the builder starts, since this replaces the list and the
    // pieces refer to runs by their number in it.
    draft.isRightToLeft = resolveBidiLevels();
    mergeRuns();
    LineBuilder(*this, draft).build();

    // If a line was 120 wide and is now 80, its redrawWidth becomes 120. The old layout must
    // therefore last until this loop is done.
    for (size_t number = 0; number < draft.lines.size(); ++number) {
        VxTextLine& line = draft.lines[number];
        draft.metrics.width = std::max(draft.metrics.width, getLineIndent(number == 0) + line.getWidth());
        // What the old line covered has to be painted over too.
        if (m_layout && number < m_layout->lines.size())
            line.redrawWidth = std::max(line.redrawWidth, m_layout->lines[number].width);
    }
    draft.metrics.width += getLeftOffset() + getRightOffset();

    m_layout = VxParagraphLayout::make(draft);
    spare = std::move(draft);
    m_needsLayout = false;
    return *m_layout;
}

// Splits the runs where the level changes. Answers whether the paragraph as a whole runs right to left.
bool VxParagraph::resolveBidiLevels()
{
    VxBidiDirection direction = getOwner() ? getOwner()->getTextDirection() : VxBidiDirection::FirstStrong;
    const bool isNative = VxStringIsNative(m_text);
    // Any other direction is settled by the text. Native text counts as left to right without
    // being looked at.
    if (direction != VxBidiDirection::LeftToRight && direction != VxBidiDirection::RightToLeft) {
        const bool rightToLeft = !isNative && VxBidiFirstStrongIsRightToLeft(m_text, 0);
        direction = rightToLeft ? VxBidiDirection::RightToLeft : VxBidiDirection::LeftToRight;
    }

    std::vector<uint8_t> levels;
    // One level does for the whole text here. The direction's own value serves as that level, so
    // it must be odd for right to left.
    if (isEmpty() || (isNative && direction == VxBidiDirection::LeftToRight) ||
        !VxBidiResolveLevels(m_text, direction, levels)) {
        for (VxTextRun& run : m_runs)
            run.m_bidiLevel = uint8_t(direction);
        return direction == VxBidiDirection::RightToLeft;
    }

    VxTextRunList runs;
    for (const VxTextRun& run : m_runs) {
        uint32_t end = run.getStart();
        do {
            const uint32_t start = end;
            // An empty run takes the level of the character before it, as there may be none at its
            // start when it stands at the end of the text.
            const uint8_t level = levels[run.isEmpty() && start > 0 ? start - 1 : start];
            // A run that shows an image is never split, or the image would appear once for each
            // part. Other text with levels 0 0 1 1 0 0 becomes three runs of two characters.
            while (end < run.getEnd() && (levels[end] == level || run.hasImageSource()))
                ++end;
            runs.push_back(run.withRange({start, end}));
            runs.back().m_bidiLevel = level;
        } while (end < run.getEnd());
    }
    // Replaced only now, because the loop reads the old list.
    m_runs = std::move(runs);
    return direction == VxBidiDirection::RightToLeft;
}

// Answers whether the layout showed the image. The pieces go on holding it until the next layout()
// replaces them.
bool VxParagraph::forgetImage(const VxObject& image)
{
    const auto showsIt = [&](const VxTextPiece& piece) { return piece.image && piece.image->mayBe(image); };
    if (!m_layout || std::ranges::none_of(m_layout->pieces, showsIt))
        return false;
    invalidateLayout();
    return true;
}
