#include "engine/text/layout/line_breaker.h"

#include "engine/drawing/fonts/font.h"
#include "engine/text/paragraph.h"
#include "foundation/string.h"
#include "foundation/unicode/properties.h"

#include <optional>

namespace {

constexpr char32_t kNoBreakSpace = 0x00A0;
constexpr char32_t kFirstNonAscii = 0x0080;
constexpr char32_t kBeforeSpacelessScripts = 0x0E00;

bool isWhiteSpace(char32_t codepoint)
{
    if (codepoint < kFirstNonAscii)
        return codepoint == ' ' || (codepoint >= '\t' && codepoint <= '\r');
    return VxUnicodeIsWhitespace(codepoint);
}

bool breaksAnywhere(char32_t codepoint)
{
    return codepoint > kBeforeSpacelessScripts && VxUnicodeIsSpacelessScriptChar(codepoint);
}

bool holdsVerticalTab(VxTextView text, VxIndexRange range)
{
    const VxTextView part = text.slice({range.start, range.length()});
    return part.isNative() ? part.nativeView().find(char(kVxVerticalTab)) != std::string_view::npos
                           : part.unitsView().find(kVxVerticalTab) != std::u16string_view::npos;
}

bool mayBreakBetween(char32_t before, char32_t after)
{
    if (isWhiteSpace(after) && after != kNoBreakSpace && !isWhiteSpace(before))
        return true;
    return (breaksAnywhere(before) || breaksAnywhere(after)) &&
           !(VxUnicodeGetLineBreakClass(after) & kVxUnicodeNoBreakBefore) &&
           !(VxUnicodeGetLineBreakClass(before) & kVxUnicodeNoBreakAfter);
}

class LineBreaker {
public:
    LineBreaker(const VxParagraph& paragraph, std::span<VxTextPiece> segment, float room, bool followsTab,
                VxRunWidths& known)
        : m_string(paragraph.getText()),
          m_text(VxStringGetView(m_string)),
          m_pieces(segment),
          m_room(room),
          m_followsTab(followsTab),
          m_known(known)
    {}

    VxLineBreak find()
    {
        // Most lines fit as they are, and then the text is measured whole and not word by word.
        if (fitsWhole())
            return {.kind = VxLineBreak::Kind::None, .measured = true};
        const bool overflows = !fitUnits();
        if (overflows && !m_break)
            return {VxLineBreak::Kind::BeforeSegment};

        const uint32_t index = overflows ? skipWhiteSpace(*m_break) : end();
        const auto kind = isForcedAt(index) ? VxLineBreak::Kind::Forced : VxLineBreak::Kind::Optional;
        if (kind != VxLineBreak::Kind::Forced && index == end())
            return {overflows && m_followsTab ? VxLineBreak::Kind::BeforeSegment : VxLineBreak::Kind::None};

        const auto endsBefore = [index](const VxTextPiece& piece) { return piece.range.end < index; };
        return {kind, size_t(std::ranges::partition_point(m_pieces, endsBefore) - m_pieces.begin()), index};
    }

private:
    struct Unit {
        uint32_t end;
        bool endsAtOpportunity;
    };

    uint32_t start() const { return m_pieces.front().range.start; }
    uint32_t end() const { return m_pieces.back().range.end; }

    bool isForcedAt(uint32_t index) const { return index > start() && m_text[index - 1] == kVxVerticalTab; }

    // The rest of a long paragraph is measured only as far as it overflows, which is all that the line needs to know:
    // then its width is cut short, but it overflows whole just as well. Only where rounding leaves the sum of the two
    // in doubt is the piece measured whole.
    bool fitsWhole()
    {
        float width = 0;
        for (VxTextPiece& piece : m_pieces) {
            if (holdsVerticalTab(m_text, piece.range))
                return false;
            const float room = m_room - width;
            piece.width = piece.measureRange(m_string, piece.range, m_known, room);
            if (piece.width > room && width + piece.width <= m_room)
                piece.width = piece.measureRange(m_string, piece.range, m_known);
            width += piece.width;
            if (width > m_room)
                return false;
        }
        return true;
    }

    // False when the text overflows or meets a vertical tab. Unless it follows a tab, there is a break by then.
    bool fitUnits()
    {
        float width = 0;
        for (const VxTextPiece& piece : m_pieces) {
            for (uint32_t index = piece.range.start; index < piece.range.end;) {
                const Unit unit = unitAt(piece, index);
                width += piece.measureRange(m_string, {index, unit.end}, m_known);
                // Text after a tab can always go to the next line. Otherwise it has to wait for an opportunity.
                if (width > m_room && (m_break || m_followsTab))
                    return false;
                if (unit.endsAtOpportunity)
                    m_break = unit.end;
                if ((width > m_room && m_break) || isForcedAt(unit.end))
                    return false;
                index = unit.end;
            }
        }
        return true;
    }

    Unit unitAt(const VxTextPiece& piece, uint32_t index) const
    {
        if (piece.image)
            return {piece.range.end, true};
        char32_t before = m_text.codepointAt(index);
        for (;;) {
            index = std::min(index + VxUnicodeCodepointWidth(before), piece.range.end);
            if (index == m_text.length() || before == kVxVerticalTab)
                return {index, true};
            const char32_t after = m_text.codepointAt(index);
            // A line breaks only between characters: never inside a grapheme, between a letter and its marks.
            const bool opportunity =
                mayBreakBetween(before, after) && VxStringIsGraphemeClusterBoundary(m_string, index);
            if (opportunity || index == piece.range.end)
                return {index, opportunity};
            before = after;
        }
    }

    // A space that carries a mark stays with it, on the next line.
    uint32_t skipWhiteSpace(uint32_t index) const
    {
        while (index < end() && !isForcedAt(index) && isWhiteSpace(m_text[index]) &&
               VxStringIsGraphemeClusterBoundary(m_string, index + 1))
            ++index;
        return index;
    }

    VxStringRef m_string;
    VxTextView m_text;
    std::span<VxTextPiece> m_pieces;
    float m_room;
    bool m_followsTab;
    VxRunWidths& m_known;
    std::optional<uint32_t> m_break; // The latest opportunity.
};

} // namespace

VxLineBreak VxFindLineBreak(const VxParagraph& paragraph, std::span<VxTextPiece> segment, float room, bool followsTab,
                            VxRunWidths& known)
{
    return LineBreaker(paragraph, segment, room, followsTab, known).find();
}
