#include "foundation/unicode/text_filter.h"

#include <algorithm>
#include <string>

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>

namespace {

const icu::Normalizer2& composer()
{
    // The data for this form is compiled into ICU, so the look-up cannot fail.
    static const icu::Normalizer2* const instance = [] {
        UErrorCode status = U_ZERO_ERROR;
        return icu::Normalizer2::getNFCInstance(status);
    }();
    return *instance;
}

struct UnitTraits {
    char16_t folded;
    bool known : 1;
    bool beginsSegment : 1;
    bool normalAlone : 1; // It begins a segment, and by itself is normal both before and after folding.
};

bool isNormalStarter(char32_t codepoint)
{
    return composer().hasBoundaryBefore(codepoint) &&
           u_getIntPropertyValue(codepoint, UCHAR_NFC_QUICK_CHECK) == UNORM_YES;
}

UnitTraits lookUpTraits(char16_t unit)
{
    const auto folded = char16_t(u_foldCase(unit, U_FOLD_CASE_DEFAULT));
    if (VxUnicodeIsSurrogate(unit))
        return {folded, true, false, false};
    return {folded, true, composer().hasBoundaryBefore(unit) != 0, isNormalStarter(unit) && isNormalStarter(folded)};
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
                                                   : u_foldCase(codepoint, U_FOLD_CASE_DEFAULT);
}

bool beginsSegment(char32_t codepoint)
{
    if (codepoint <= kVxLastSingleUnitCodepoint && !VxUnicodeIsSurrogate(codepoint))
        return traitsOf(char16_t(codepoint)).beginsSegment;
    return composer().hasBoundaryBefore(codepoint);
}

icu::UnicodeString composed(const icu::UnicodeString& text)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString result = composer().normalize(text, status);
    return U_SUCCESS(status) ? result : text;
}

// Composing before folding as well as after it keeps canonically equal texts equal: folding alone treats a dotted
// capital I differently from an I with a combining dot.
icu::UnicodeString normalForm(VxTextView segment, bool folds)
{
    icu::UnicodeString normal = composed(icu::UnicodeString(false, segment.units(), int32_t(segment.length())));
    if (!folds)
        return normal;
    icu::UnicodeString folded;
    for (int32_t index = 0; index < normal.length(); index = normal.moveIndex32(index, 1))
        folded.append(UChar32(fold(normal.char32At(index))));
    return folded == normal ? normal : composed(folded);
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

// The code points of the normal form are matched to those of the source from the end, one for one. The first takes all
// that are left over, which are the ones composed into it.
void VxTextFilter::readSegment()
{
    const VxRange range = takeSegment();
    const VxTextView segment = m_text.slice(range);
    const icu::UnicodeString normal = normalForm(segment, m_folds);

    uint32_t start = segment.length();
    uint32_t end = start;
    for (int32_t index = normal.length(); index > 0;) {
        index = normal.moveIndex32(index, -1);
        if (start > 0) {
            end = start;
            start = index == 0 ? 0 : start - VxUnicodeCodepointWidth(segment.codepointBefore(start));
        }
        m_pending.push_back({char32_t(normal.char32At(index)), {range.offset + start, end - start}});
    }
    if (!isForward())
        std::reverse(m_pending.begin(), m_pending.end());
}
