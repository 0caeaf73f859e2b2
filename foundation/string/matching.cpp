/*
 * Compares and searches text views by one of two routes: when both sides are native the characters
 * are handled here, and otherwise the VxUnicode functions take over. On the native route case
 * folding is the only option that has an effect. Comparisons there go character by character or
 * through memcmp, while a forward search picks a library search or a sixteen-byte probe by needle
 * and text. Searches run on a slice of the text and then shift the result back to offsets in the
 * whole text. No state is kept between calls.
 */
#include "foundation/string/matching.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "foundation/unicode/text_compare.h"

namespace VxTextMatching {
namespace {

bool bothNative(VxTextView left, VxTextView right)
{
    return left.isNative() && right.isNative();
}

bool charsMatch(VxNativeChar left, VxNativeChar right, bool caseless)
{
    return left == right || (caseless && VxNativeCharLowercase(left) == VxNativeCharLowercase(right));
}

// The limit must not exceed either length, since nothing else stops the reading.
uint32_t countMatching(const VxNativeChar* left, const VxNativeChar* right, uint32_t limit, bool caseless)
{
    uint32_t count = 0;
    while (count < limit && charsMatch(left[count], right[count], caseless))
        ++count;
    return count;
}

// The caller makes sure that needle.length() characters can be read from position.
bool matchesAt(const VxNativeChar* position, VxTextView needle, bool caseless)
{
    return countMatching(position, needle.native(), needle.length(), caseless) == needle.length();
}

bool isCased(VxNativeChar character)
{
    return VxNativeCharLowercase(character) != VxNativeCharUppercase(character);
}

// Tests sixteen positions at once for either case of one character.
class CaselessProbe {
public:
    using Block = uint8_t __attribute__((vector_size(16)));

    // Adding a single value to a zero vector copies it into all sixteen places.
    explicit CaselessProbe(VxNativeChar character)
        : m_lower(Block{} + VxNativeCharLowercase(character)), m_upper(Block{} + VxNativeCharUppercase(character))
    {}

    auto test(const VxNativeChar* position) const
    {
        Block block;
        // The position can have any alignment, so the block is copied and not read through a cast
        // pointer. Sixteen bytes must be readable there.
        std::memcpy(&block, position, sizeof block);
        return (block == m_lower) | (block == m_upper);
    }

private:
    Block m_lower;
    Block m_upper;
};

// One character in a text shorter than a probe, as "is in" and "is among the chars of" ask most often. A character
// matches as charsMatch says: its upper case alone is not enough, since that of a dotless i is a capital I, whose lower
// case is the dotted one.
const VxNativeChar* findCharacterCaseless(VxTextView text, VxNativeChar character)
{
    const VxNativeChar lower = VxNativeCharLowercase(character);
    const VxNativeChar* const end = text.native() + text.length();
    for (const VxNativeChar* position = text.native(); position < end; ++position) {
        if (*position == character || VxNativeCharLowercase(*position) == lower)
            return position;
    }
    return nullptr;
}

// Only the positions where both the first and the last character of the needle fit are compared in full.
const VxNativeChar* findCaseless(VxTextView text, VxTextView needle)
{
    // Counting zeros from the low end finds the earliest character only when the lowest address
    // holds the lowest byte.
    static_assert(std::endian::native == std::endian::little);
    constexpr ptrdiff_t kStep = sizeof(CaselessProbe::Block);
    constexpr uint64_t kOneBitPerByte = 0x0101010101010101;

    // The needle must be neither empty nor longer than the text, or the subtractions here would
    // wrap. findNative has ruled out both.
    const uint32_t lastIndex = needle.length() - 1;
    const CaselessProbe first(needle.native()[0]);
    const CaselessProbe last(needle.native()[lastIndex]);
    const VxNativeChar* position = text.native();
    // One past the last place where the needle can start: a text of 20 and a needle of 3 give 18
    // starts, 0 to 17.
    const VxNativeChar* const end = position + (text.length() - lastIndex);

    // With sixteen starts left, the block read at lastIndex ends at the end of the text at the
    // latest.
    for (; end - position >= kStep; position += kStep) {
        struct Halves {
            uint64_t low, high;
        };
        const auto hits = std::bit_cast<Halves>(first.test(position) & last.test(position + lastIndex));
        if ((hits.low | hits.high) == 0)
            continue;
        // The low half holds the earlier positions and goes first, so the leftmost match is the
        // one returned.
        for (const auto& [half, start] : {std::pair(hits.low, position), std::pair(hits.high, position + kStep / 2)}) {
            // One bit is kept for each matching byte, so clearing the lowest bit moves on by
            // exactly one candidate. Byte 3 shows up as bit 24, and 24 / 8 is 3 again.
            for (uint64_t bits = half & kOneBitPerByte; bits != 0; bits &= bits - 1) {
                const VxNativeChar* candidate = start + std::countr_zero(bits) / 8;
                if (matchesAt(candidate, needle, true))
                    return candidate;
            }
        }
    }
    // Fewer than sixteen starts remain, or there were no more to begin with, so they are tried one
    // by one.
    for (; position < end; ++position) {
        if (matchesAt(position, needle, true))
            return position;
    }
    return nullptr;
}

bool findNative(VxTextView text, VxTextView needle, bool caseless, VxRange& found)
{
    // An empty needle is not found anywhere. The length test also protects the subtractions in the
    // searches.
    if (needle.empty() || needle.length() > text.length())
        return false;
    const void* match;
    constexpr uint32_t kShortText = sizeof(CaselessProbe::Block);
    // A caseless needle without any cased character, such as "123", falls through to the exact
    // searches.
    if (caseless && needle.length() == 1 && text.length() < kShortText && isCased(needle.native()[0]))
        match = findCharacterCaseless(text, needle.native()[0]);
    else if (caseless && std::any_of(needle.native(), needle.native() + needle.length(), isCased))
        match = findCaseless(text, needle);
    else if (needle.length() == 1)
        match = std::memchr(text.native(), needle.native()[0], text.length());
    else
        match = memmem(text.native(), text.length(), needle.native(), needle.length());
    if (match == nullptr)
        return false;
    found = {uint32_t(static_cast<const VxNativeChar*>(match) - text.native()), needle.length()};
    return true;
}

bool findLastNative(VxTextView text, VxTextView needle, bool caseless, VxRange& found)
{
    if (needle.empty() || needle.length() > text.length())
        return false;
    // The start is lowered as it is tested, so an unsigned 0 ends the loop properly. A text of 5
    // and a needle of 2 try 3, 2, 1 and 0.
    for (uint32_t start = text.length() - needle.length() + 1; start-- > 0;) {
        if (matchesAt(text.native() + start, needle, caseless)) {
            found = {start, needle.length()};
            return true;
        }
    }
    return false;
}

} // namespace

bool isEqual(VxTextView left, VxTextView right, VxStringOptions options)
{
    if (left.empty() || right.empty())
        return left.empty() == right.empty();
    // The lengths must agree first, because matchesAt reads as many characters as the needle has.
    if (bothNative(left, right) && VxStringOptionsFoldCase(options))
        return left.length() == right.length() && matchesAt(left.native(), right, true);
    // Equal bytes in the same form are equal under any options. For native text a difference is
    // final too, since folding was dealt with above; other text still needs the full comparison.
    if (left.isNative() == right.isNative()) {
        if (left.length() == right.length() && std::memcmp(left.storage(), right.storage(), left.byteCount()) == 0)
            return true;
        if (left.isNative())
            return false;
    }
    // Folding alone never changes the length.
    if (!VxStringOptionsNormalize(options) && left.length() != right.length())
        return false;
    return VxUnicodeCompare(left, right, options) == 0;
}

int32_t compare(VxTextView left, VxTextView right, VxStringOptions options)
{
    if (!bothNative(left, right))
        return VxUnicodeCompare(left, right, options);
    const bool caseless = VxStringOptionsFoldCase(options);
    const uint32_t limit = std::min(left.length(), right.length());
    const uint32_t index = countMatching(left.native(), right.native(), limit, caseless);
    // One text begins with the other, and the shorter sorts first: "car" against "carpet" gives 3
    // - 6 = -3.
    if (index == limit)
        return int32_t(left.length()) - int32_t(right.length());
    // The order follows the lower case, so "a" comes before "B" with 97 - 98 = -1, where the exact
    // difference would be 31.
    if (caseless)
        return VxNativeCharLowercase(left.native()[index]) - VxNativeCharLowercase(right.native()[index]);
    return left.native()[index] - right.native()[index];
}

// True when the whole of other is matched. The count is set either way: "carpet" and "carton" give
// 3 and false.
bool sharedPrefix(VxTextView text, VxTextView other, VxStringOptions options, uint32_t& matched)
{
    if (uint32_t otherUnits; !bothNative(text, other))
        return VxUnicodeSharedPrefix(text, other, options, matched, otherUnits);
    matched = countMatching(text.native(), other.native(), std::min(text.length(), other.length()),
                            VxStringOptionsFoldCase(options));
    return matched == other.length();
}

bool sharedSuffix(VxTextView text, VxTextView other, VxStringOptions options, uint32_t& matched)
{
    if (uint32_t otherUnits; !bothNative(text, other))
        return VxUnicodeSharedSuffix(text, other, options, matched, otherUnits);
    const uint32_t limit = std::min(text.length(), other.length());
    matched = 0;
    // Both indices run back from the ends, so "testing" and "ring" match on "ing" and stop at 3.
    while (matched < limit &&
           charsMatch(text.native()[text.length() - 1 - matched], other.native()[other.length() - 1 - matched],
                      VxStringOptionsFoldCase(options)))
        ++matched;
    return matched == other.length();
}

bool find(VxTextView text, VxRange range, VxTextView needle, VxStringOptions options, VxRange& found)
{
    text = text.slice(range);
    if (bothNative(text, needle) ? !findNative(text, needle, VxStringOptionsFoldCase(options), found)
                                 : !VxUnicodeFind(text, needle, options, found))
        return false;
    // The match was found in the slice, so a hit at 2 in a range that starts at 10 becomes 12.
    found.offset += range.offset;
    return true;
}

bool findLast(VxTextView text, VxRange range, VxTextView needle, VxStringOptions options, VxRange& found)
{
    text = text.slice(range);
    if (bothNative(text, needle) ? !findLastNative(text, needle, VxStringOptionsFoldCase(options), found)
                                 : !VxUnicodeFindLast(text, needle, options, found))
        return false;
    found.offset += range.offset;
    return true;
}

// Prepares the code point in the form that the text uses, so that a search in native text can stay
// on the native route.
CodepointNeedle::CodepointNeedle(char32_t codepoint, VxTextView text) : m_isNative(text.isNative())
{
    // Must run first, as it fills m_units, from which the native character is looked up.
    const bool isPair = VxUnicodeCodepointToSurrogates(codepoint, m_units);
    // A pair is ruled out before the lookup, which would otherwise see half a character. Length 0
    // marks a code point without a native form.
    if (m_isNative)
        m_length = !isPair && VxUnicodeCharMapToNative(m_units[0], m_native) ? 1 : 0;
    else
        m_length = VxUnicodeCodepointWidth(codepoint);
}

} // namespace VxTextMatching
