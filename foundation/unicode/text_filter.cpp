#include "foundation/unicode/text_filter.h"

#include <algorithm>
#include <string>

#include "foundation/unicode/case_mapping.h"
#include "foundation/unicode/normalization.h"

namespace {

struct UnitTraits {
    char16_t folded;
    bool known : 1;
    bool beginsSegment : 1;
    bool normalAlone : 1; // It begins a segment, and by itself is normal both before and after folding.
};

bool isNormalStarter(char16_t unit)
{
    return VxUnicodeHasNFCBoundaryBefore(unit) && VxUnicodeSpanNFC({&unit, 1}) == 1;
}

UnitTraits lookUpTraits(char16_t unit)
{
    if (VxUnicodeIsSurrogate(unit))
        return {unit, true, false, false};
    const auto folded = char16_t(VxUnicodeFoldCodepoint(unit));
    return {folded, true, VxUnicodeHasNFCBoundaryBefore(unit), isNormalStarter(unit) && isNormalStarter(folded)};
}

inline UnitTraits traitsOf(char16_t unit)
{
    static UnitTraits cache[UINT16_MAX + 1];
    if (!cache[unit].known) [[unlikely]]
        cache[unit] = lookUpTraits(unit);
    return cache[unit];
}

char32_t fold(char32_t codepoint)
{
    return codepoint <= kVxLastSingleUnitCodepoint ? traitsOf(char16_t(codepoint)).folded
                                                   : VxUnicodeFoldCodepoint(codepoint);
}

bool beginsSegment(char32_t codepoint)
{
    if (codepoint <= kVxLastSingleUnitCodepoint && !VxUnicodeIsSurrogate(codepoint))
        return traitsOf(char16_t(codepoint)).beginsSegment;
    return VxUnicodeHasNFCBoundaryBefore(codepoint);
}

// Text that cannot be normalised is compared as it is.
void compose(std::u16string& text)
{
    if (std::u16string normal; VxUnicodeSpanNFC(text) < text.size() && VxUnicodeNormalizeNFC(text, normal))
        text = std::move(normal);
}

// Composing before folding as well as after it keeps canonically equal texts equal: folding alone treats a dotted
// capital I differently from an I with a combining dot.
std::u16string normalForm(VxTextView segment, bool folds)
{
    std::u16string normal(segment.unitsView());
    compose(normal);
    if (std::u16string folded; folds && VxUnicodeFold(normal, folded) && folded != normal) {
        normal = std::move(folded);
        compose(normal);
    }
    return normal;
}

// How many leading units normalisation left in place, short of the last code point of either text.
uint32_t unchangedLength(VxTextView segment, VxTextView normal)
{
    for (uint32_t length = 0;;) {
        const char32_t codepoint = normal.codepointAt(length);
        const uint32_t next = length + VxUnicodeCodepointWidth(codepoint);
        if (next >= std::min(segment.length(), normal.length()) || fold(codepoint) != fold(segment.codepointAt(length)))
            return length;
        length = next;
    }
}

} // namespace

VxTextFilter::VxTextFilter(VxTextView text, VxStringOptions options, Direction direction)
    : m_text(text),
      m_unread(text.length()),
      m_direction(direction),
      m_folds(VxStringOptionsFoldCase(options)),
      m_normalizes(VxStringOptionsNormalize(options) && !text.isNative())
{
    readNext();
}

void VxTextFilter::advanceCursor()
{
    m_consumed = isForward() ? m_current.source.end() : m_text.length() - m_current.source.offset;
    readNext();
}

bool VxTextFilter::seek(char32_t codepoint)
{
    while (hasData() && getNextCodepoint() != codepoint) {
        if (isForward() && !m_text.isNative() && m_pending.empty())
            passPlainUnits(codepoint);
        advanceCursor();
    }
    return hasData();
}

// Passes over the units that are certain to be read one by one, and not as the wanted code point.
void VxTextFilter::passPlainUnits(char32_t wanted)
{
    const char16_t* const units = m_text.units();
    const uint32_t start = m_text.length() - m_unread;
    uint32_t index = start;
    for (; index < m_text.length(); ++index) {
        const UnitTraits traits = traitsOf(units[index]);
        if (!traits.normalAlone || (m_folds ? traits.folded : units[index]) == wanted)
            break;
    }
    // The last of them may yet combine with what follows.
    if (index - start > 1)
        m_current.source = take(index - start - 1);
}

inline VxRange VxTextFilter::take(uint32_t width)
{
    m_unread -= width;
    return {isForward() ? m_text.length() - m_unread - width : m_unread, width};
}

void VxTextFilter::readNext()
{
    if (m_pending.empty()) [[likely]] {
        if (m_unread == 0) {
            m_current = {};
            return;
        }
        if (!m_normalizes)
            return readCodepoint();
        if (readLoneUnit())
            return;
        readSegment();
    }
    m_current = m_pending.back();
    m_pending.pop_back();
}

inline void VxTextFilter::readCodepoint()
{
    const char32_t codepoint =
        isForward() ? m_text.codepointAt(m_text.length() - m_unread) : m_text.codepointBefore(m_unread);
    m_current = {m_folds ? fold(codepoint) : codepoint, take(VxUnicodeCodepointWidth(codepoint))};
}

inline bool VxTextFilter::readLoneUnit()
{
    const uint32_t index = isForward() ? m_text.length() - m_unread : m_unread - 1;
    const char16_t unit = m_text.units()[index];
    const UnitTraits traits = traitsOf(unit);
    if (!traits.normalAlone || (isForward() && m_unread > 1 && !traitsOf(m_text.units()[index + 1]).beginsSegment))
        return false;
    m_current = {m_folds ? traits.folded : unit, take(1)};
    return true;
}

VxRange VxTextFilter::takeSegment()
{
    uint32_t width = 0;
    if (isForward()) {
        const VxTextView rest = m_text.from(m_text.length() - m_unread);
        do
            width += VxUnicodeCodepointWidth(rest.codepointAt(width));
        while (width < m_unread && !beginsSegment(rest.codepointAt(width)));
    } else {
        char32_t codepoint;
        do {
            codepoint = m_text.codepointBefore(m_unread - width);
            width += VxUnicodeCodepointWidth(codepoint);
        } while (width < m_unread && !beginsSegment(codepoint));
    }
    return take(width);
}

// The code points of the normal form are matched to those of the source from the end, one for one. The first that
// differs from the source takes all that are left over, which were composed into it; when none are left over, it shares
// one.
void VxTextFilter::readSegment()
{
    const VxRange range = takeSegment();
    const VxTextView segment = m_text.slice(range);
    const std::u16string normalUnits = normalForm(segment, m_folds);
    const VxTextView normal(normalUnits);
    const uint32_t unchanged = unchangedLength(segment, normal);

    uint32_t start = segment.length();
    uint32_t end = start;
    for (uint32_t index = normal.length(); index > 0;) {
        const char32_t codepoint = normal.codepointBefore(index);
        index -= VxUnicodeCodepointWidth(codepoint);
        if (start > unchanged || index < unchanged) {
            end = start;
            start = index <= unchanged ? index : start - VxUnicodeCodepointWidth(segment.codepointBefore(start));
        }
        m_pending.push_back({codepoint, {range.offset + start, end - start}});
    }
    if (!isForward())
        std::reverse(m_pending.begin(), m_pending.end());
}
