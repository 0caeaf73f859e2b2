#include "foundation/unicode/text_compare.h"

#include <optional>

#include "foundation/unicode/native_charset.h"
#include "foundation/unicode/text_filter.h"

namespace {

using Direction = VxTextFilter::Direction;

// Advances both filters over what they have in common; true when that is all of `other`.
bool skipShared(VxTextFilter& text, VxTextFilter& other)
{
    while (text.hasData() && other.hasData() && text.getNextCodepoint() == other.getNextCodepoint()) {
        text.advanceCursor();
        other.advanceCursor();
    }
    return !other.hasData();
}

bool measureShared(VxTextView text, VxTextView other, VxStringOptions options, Direction direction, uint32_t& textUnits,
                   uint32_t& otherUnits)
{
    VxTextFilter textFilter(text, options, direction);
    VxTextFilter otherFilter(other, options, direction);
    const bool whole = skipShared(textFilter, otherFilter);
    textUnits = textFilter.consumedLength();
    otherUnits = otherFilter.consumedLength();
    return whole;
}

bool findFiltered(VxTextView text, VxTextView needle, VxStringOptions options, Direction direction, VxRange& found)
{
    const VxTextFilter wanted(needle, options, direction);
    if (!wanted.hasData())
        return false;
    for (VxTextFilter candidate(text, options, direction); candidate.seek(wanted.getNextCodepoint());
         candidate.advanceCursor()) {
        VxTextFilter textRest = candidate;
        VxTextFilter needleRest = wanted;
        if (!skipShared(textRest, needleRest))
            continue;
        const bool forward = direction == Direction::Forward;
        const uint32_t start = forward ? candidate.sourceRange().offset : text.length() - textRest.consumedLength();
        const uint32_t end = forward ? textRest.consumedLength() : candidate.sourceRange().end();
        found = {start, end - start};
        return true;
    }
    return false;
}

// A match may begin at the second half of a surrogate pair, but may not end at the first.
bool findExactUnits(VxTextView text, VxTextView needle, VxRange& found)
{
    if (needle.empty() || needle.length() > text.length())
        return false;
    const char16_t* units = text.units();
    const char16_t first = needle[0];
    for (uint32_t start = 0; start <= text.length() - needle.length(); ++start) {
        if (units[start] != first)
            continue;
        uint32_t matched = 1;
        while (matched < needle.length() && units[start + matched] == needle[matched])
            ++matched;
        if (matched == needle.length() && VxUnicodeCodepointWidth(text.codepointAt(start + matched - 1)) == 1) {
            found = {start, matched};
            return true;
        }
    }
    return false;
}

// FNV-1a over the low two bytes of each code point. When the high byte is zero, its step only multiplies, so both
// steps are one multiplication by the square of the prime.
class Hasher {
public:
    void add(char32_t codepoint)
    {
        const auto high = uint8_t(codepoint >> 8);
        if (high == 0) [[likely]] {
            m_hash = (m_hash ^ uint8_t(codepoint)) * kPrimeSquared;
            return;
        }
        m_hash = (m_hash ^ uint8_t(codepoint)) * kPrime;
        m_hash = (m_hash ^ high) * kPrime;
    }
    // For code points below 0x100, known to be so.
    void addLow(char16_t codepoint) { m_hash = (m_hash ^ codepoint) * kPrimeSquared; }
    uint32_t result() const { return m_hash; }

private:
    static constexpr uint32_t kPrime = VxUnicodeLowHasher::kPrime;
    static constexpr uint32_t kPrimeSquared = VxUnicodeLowHasher::kPrimeSquared;

    uint32_t m_hash = VxUnicodeLowHasher::kOffsetBasis;
};

bool accept(VxTextFilter& pattern, char32_t codepoint)
{
    if (!pattern.hasData() || pattern.getNextCodepoint() != codepoint)
        return false;
    pattern.advanceCursor();
    return true;
}

// Reads a set from just after its opening bracket. A closing bracket that comes first, and a hyphen that comes first or
// last, stand for themselves.
bool matchSet(VxTextFilter& pattern, char32_t codepoint)
{
    const bool negated = accept(pattern, '!');
    bool member = false;
    while (pattern.hasData()) {
        const char32_t low = pattern.getNextCodepoint();
        pattern.advanceCursor();
        if (!accept(pattern, '-')) {
            member |= codepoint == low;
        } else if (pattern.getNextCodepoint() == ']') {
            member |= codepoint == low || codepoint == '-';
        } else if (pattern.hasData()) {
            member |= codepoint == low || (codepoint >= low && codepoint <= pattern.getNextCodepoint());
            pattern.advanceCursor();
        }
        if (accept(pattern, ']'))
            return member != negated;
    }
    return false;
}

// Reads the next pattern element, which is not a star.
bool matchElement(VxTextFilter& pattern, char32_t codepoint)
{
    if (accept(pattern, '['))
        return matchSet(pattern, codepoint);
    return accept(pattern, '?') || accept(pattern, codepoint);
}

} // namespace

int32_t VxUnicodeCompare(VxTextView left, VxTextView right, VxStringOptions options)
{
    VxTextFilter leftFilter(left, options);
    VxTextFilter rightFilter(right, options);
    skipShared(leftFilter, rightFilter);
    if (leftFilter.hasData() && rightFilter.hasData())
        return int32_t(leftFilter.getNextCodepoint()) - int32_t(rightFilter.getNextCodepoint());
    return int32_t(leftFilter.hasData()) - int32_t(rightFilter.hasData());
}

namespace {

// Native characters below 0x80 are ASCII, which folding keeps ASCII: each is one step of one multiplication, and two
// are taken a turn. Whether any is not is told after the loop, which then answers nothing.
std::optional<uint32_t> hashAsciiNative(const std::array<char16_t, 256>& table, const VxNativeChar* chars,
                                        uint32_t length)
{
    Hasher hasher;
    uint32_t seen = 0;
    const VxNativeChar* const pairsEnd = chars + (length & ~1u);
    for (const VxNativeChar* pair = chars; pair != pairsEnd; pair += 2) {
        const uint32_t first = pair[0];
        const uint32_t second = pair[1];
        seen |= first | second;
        hasher.addLow(table[first]);
        hasher.addLow(table[second]);
    }
    if ((length & 1) != 0) {
        seen |= *pairsEnd;
        hasher.addLow(table[*pairsEnd]);
    }
    return seen < 0x80 ? std::optional(hasher.result()) : std::nullopt;
}

// Apart, so that hashing native text needs no room for a filter.
[[gnu::noinline]] uint32_t hashFiltered(VxTextView text, VxStringOptions options)
{
    Hasher hasher;
    for (VxTextFilter filter(text, options); filter.hasData(); filter.advanceCursor())
        hasher.add(filter.getNextCodepoint());
    return hasher.result();
}

} // namespace

uint32_t VxUnicodeHash(VxTextView text, VxStringOptions options)
{
    if (!text.isNative())
        return hashFiltered(text, options);
    const auto& table = VxStringOptionsFoldCase(options) ? kVxNativeFoldingTable : kVxNativeToUnicodeTable;
    if (const std::optional<uint32_t> hash = hashAsciiNative(table, text.native(), text.length()))
        return *hash;
    Hasher hasher;
    for (uint32_t index = 0; index < text.length(); ++index)
        hasher.add(table[text.native()[index]]);
    return hasher.result();
}

bool VxUnicodeSharedPrefix(VxTextView text, VxTextView other, VxStringOptions options, uint32_t& textUnits,
                           uint32_t& otherUnits)
{
    return measureShared(text, other, options, Direction::Forward, textUnits, otherUnits);
}

bool VxUnicodeSharedSuffix(VxTextView text, VxTextView other, VxStringOptions options, uint32_t& textUnits,
                           uint32_t& otherUnits)
{
    return measureShared(text, other, options, Direction::Backward, textUnits, otherUnits);
}

bool VxUnicodeFind(VxTextView text, VxTextView needle, VxStringOptions options, VxRange& found)
{
    if (options == VxStringOptions::Exact && !text.isNative())
        return findExactUnits(text, needle, found);
    return findFiltered(text, needle, options, Direction::Forward, found);
}

bool VxUnicodeFindLast(VxTextView text, VxTextView needle, VxStringOptions options, VxRange& found)
{
    return findFiltered(text, needle, options, Direction::Backward, found);
}

// Only the latest star is ever given more text, as whatever an earlier one might take, it can take instead.
bool VxUnicodeWildcardMatch(VxTextView text, VxTextView pattern, VxStringOptions options)
{
    struct Position {
        VxTextFilter text;
        VxTextFilter pattern;
    };
    Position now{{text, options}, {pattern, options}};
    std::optional<Position> afterStar;
    for (;;) {
        if (accept(now.pattern, '*')) {
            if (!now.pattern.hasData())
                return true;
            afterStar = now;
        } else if (!now.text.hasData()) {
            return !now.pattern.hasData();
        } else if (matchElement(now.pattern, now.text.getNextCodepoint())) {
            now.text.advanceCursor();
        } else if (afterStar) {
            afterStar->text.advanceCursor();
            now = *afterStar;
        } else {
            return false;
        }
    }
}
