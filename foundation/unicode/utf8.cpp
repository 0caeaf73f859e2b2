/*
 * Converts whole buffers between UTF-16 and UTF-8, one code point at a time, through a shared pair
 * of helpers that encode and decode a single sequence. The functions for single sequences use the
 * same decoding helper, so bytes decoded as they arrive are judged by the same rules as a whole
 * buffer. No state is kept between calls. A separate check tells whether bytes are all ASCII.
 */
#include "foundation/unicode/utf8.h"

#include <bit>
#include <cstring>

#include "foundation/unicode/surrogates.h"

namespace {

constexpr uint8_t kContinuationTag = 0x80;
constexpr uint8_t kContinuationPayload = 0x3F;
constexpr unsigned kContinuationBits = 6;
constexpr unsigned kLongestSequence = 4;

constexpr unsigned encodedSize(char32_t codepoint)
{
    return codepoint < 0x80 ? 1 : codepoint < 0x800 ? 2 : codepoint < 0x10000 ? 3 : 4;
}

// Fills the bytes from last to first, six bits at a time, and what is left joins the lead tag.
// 0x20AC with size 3 gives 0xAC, then 0x82, then 0xE2.
void encode(char32_t codepoint, unsigned size, uint8_t* bytes)
{
    constexpr uint8_t kLeadTagForSize[] = {0, 0x00, 0xC0, 0xE0, 0xF0};
    for (unsigned index = size - 1; index > 0; --index, codepoint >>= kContinuationBits)
        bytes[index] = kContinuationTag | (codepoint & kContinuationPayload);
    bytes[0] = uint8_t(kLeadTagForSize[size] | codepoint);
}

unsigned sequenceLength(uint8_t lead)
{
    // The leading one bits give the length: 0x41 has none and stands alone, 0xE2 has three. A
    // single one marks a continuation byte, which begins nothing.
    const unsigned size = std::countl_one(lead);
    return size == 0 ? 1 : size == 1 || size > kLongestSequence ? 0 : size;
}

// The size of the sequence at `bytes`, or 0 when no code point begins there.
unsigned decode(const uint8_t* bytes, size_t available, char32_t& codepoint)
{
    // Read before `available` is looked at, so callers must have at least one byte.
    codepoint = bytes[0];
    if (codepoint < kContinuationTag)
        return 1;

    const unsigned size = sequenceLength(bytes[0]);
    if (size == 0 || size > available)
        return 0;
    // For size 3 the mask is 0x1F, which turns 0xE2 into 2.
    codepoint &= UINT8_MAX >> size;
    for (unsigned index = 1; index < size; ++index) {
        if ((bytes[index] & ~kContinuationPayload) != kContinuationTag)
            return 0;
        codepoint = codepoint << kContinuationBits | (bytes[index] & kContinuationPayload);
    }
    // Four bytes carry 21 bits, enough for values beyond the last code point.
    return codepoint <= kVxLastCodepoint ? size : 0;
}

} // namespace

size_t VxUnicodeCharsToUTF8(const char16_t* units, size_t count, uint8_t* bytes, size_t capacity)
{
    size_t written = 0;
    for (size_t index = 0; index < count; ++index) {
        char32_t codepoint = units[index];
        if (index + 1 < count && VxUnicodeIsSurrogatePair(units[index], units[index + 1])) {
            codepoint = VxUnicodeSurrogatesToCodepoint(units[index], units[index + 1]);
            ++index;
        }
        const unsigned size = encodedSize(codepoint);
        if (capacity != 0) {
            // `written` never exceeds `capacity`, so the subtraction cannot wrap. Stopping here
            // keeps the output a prefix: with room for 3 bytes, "a" followed by 0x20AC and "b"
            // writes only "a".
            if (size > capacity - written)
                break;
            encode(codepoint, size, bytes + written);
        }
        written += size;
    }
    return written;
}

size_t VxUnicodeCharsFromUTF8(const uint8_t* bytes, size_t count, char16_t* units, size_t capacity)
{
    size_t written = 0;
    for (size_t index = 0; index < count;) {
        char32_t codepoint;
        const unsigned size = decode(bytes + index, count - index, codepoint);
        if (size == 0) {
            // Only one byte is skipped, so in 0xE2 0x41 the broken lead is lost but the "A" after
            // it is kept.
            ++index;
            continue;
        }
        const unsigned width = VxUnicodeCodepointWidth(codepoint);
        if (capacity != 0) {
            // A code point that needs two units is left out whole when only one is free, so no
            // pair is split.
            if (width > capacity - written)
                break;
            VxUnicodeCodepointToSurrogates(codepoint, units + written);
        }
        written += width;
        index += size;
    }
    return written;
}

unsigned VxUnicodeUTF8SequenceLength(uint8_t lead)
{
    return sequenceLength(lead);
}

unsigned VxUnicodeDecodeUTF8Sequence(const uint8_t* bytes, size_t available, char32_t& codepoint)
{
    return available == 0 ? 0 : decode(bytes, available, codepoint);
}

bool VxUnicodeBytesAreAscii(const uint8_t* bytes, size_t count)
{
    constexpr uint64_t kTopBits = 0x8080808080808080;
    uint64_t seen = 0;
    size_t index = 0;
    for (uint64_t word; count - index >= sizeof word; index += sizeof word) {
        // Copying allows `bytes` to have any alignment.
        std::memcpy(&word, bytes + index, sizeof word);
        seen |= word;
    }
    // The last bytes, fewer than eight, land in the lowest byte of `seen`, which the mask also
    // covers. Empty input counts as ASCII.
    for (; index < count; ++index)
        seen |= bytes[index];
    return (seen & kTopBits) == 0;
}
