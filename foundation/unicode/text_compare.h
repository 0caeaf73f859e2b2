// Comparison, search and hashing of text by code points, as read under VxStringOptions. The texts
// may be in either storage form. Every offset and length is in units of the text as it is stored,
// whatever normalisation does to it on the way. An empty needle is never found.
#pragma once

#include "foundation/unicode/text_view.h"

// The difference of the first code points that differ; else 1 or -1 for the longer or shorter text.
int32_t VxUnicodeCompare(VxTextView left, VxTextView right, VxStringOptions options);

// Equal texts hash alike, in both storage forms. The order of array keys follows from this hash.
uint32_t VxUnicodeHash(VxTextView text, VxStringOptions options);
// The steps of VxUnicodeHash over code points below 0x100 that no option changes, taken one by one, for text that is
// hashed as it is read: FNV-1a over the low two bytes of each code point, of which the high one, zero, only multiplies.
class VxUnicodeLowHasher {
public:
    static constexpr uint32_t kOffsetBasis = 0x811C9DC5;
    static constexpr uint32_t kPrime = 0x01000193;
    static constexpr uint32_t kPrimeSquared = kPrime * kPrime;

    constexpr VxUnicodeLowHasher() = default;
    // Goes on from the hash of the text before.
    constexpr explicit VxUnicodeLowHasher(uint32_t hashSoFar) : m_hash(hashSoFar) {}

    constexpr void add(char16_t codepoint) { m_hash = (m_hash ^ codepoint) * kPrimeSquared; }
    constexpr uint32_t result() const { return m_hash; }

private:
    uint32_t m_hash = kOffsetBasis;
};

// What VxUnicodeHash gives text of ASCII digits and minus signs, which no option changes, as integer keys are.
inline uint32_t VxUnicodeHashDigits(std::string_view digits)
{
    VxUnicodeLowHasher hasher;
    for (const char digit : digits)
        hasher.add(static_cast<char16_t>(digit));
    return hasher.result();
}

// How much of each text the longest common prefix or suffix covers; true when it is all of `other`.
bool VxUnicodeSharedPrefix(VxTextView text, VxTextView other, VxStringOptions options, uint32_t& textUnits,
                           uint32_t& otherUnits);
bool VxUnicodeSharedSuffix(VxTextView text, VxTextView other, VxStringOptions options, uint32_t& textUnits,
                           uint32_t& otherUnits);

[[nodiscard]] bool VxUnicodeFind(VxTextView text, VxTextView needle, VxStringOptions options, VxRange& found);
[[nodiscard]] bool VxUnicodeFindLast(VxTextView text, VxTextView needle, VxStringOptions options, VxRange& found);

// Whether the whole text matches: "*" is any run of code points, "?" any one, "[a-c]" one of a set
// and "[!a-c]" one outside it.
[[nodiscard]] bool VxUnicodeWildcardMatch(VxTextView text, VxTextView pattern, VxStringOptions options);
