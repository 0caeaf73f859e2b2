// Conversion between UTF-16 and UTF-8. Neither direction fails: an unpaired surrogate is encoded
// like any other unit, and bytes that cannot be decoded are dropped. Overlong forms are accepted.
//
// With a capacity of 0 both functions only measure. Otherwise they stop before the first code point
// that does not fit, and answer how much they wrote.
#pragma once

#include <cstddef>
#include <cstdint>

size_t VxUnicodeCharsToUTF8(const char16_t* units, size_t count, uint8_t* bytes, size_t capacity);
size_t VxUnicodeCharsFromUTF8(const uint8_t* bytes, size_t count, char16_t* units, size_t capacity);

// One step of that decoding, for bytes that arrive one by one: how many bytes the sequence that `lead` begins takes (0
// when it begins none and is dropped), and the code point of a whole sequence (0 when its bytes are dropped: the lead
// alone goes, and decoding goes on at the byte after it).
[[nodiscard]] unsigned VxUnicodeUTF8SequenceLength(uint8_t lead);
[[nodiscard]] unsigned VxUnicodeDecodeUTF8Sequence(const uint8_t* bytes, size_t available, char32_t& codepoint);
[[nodiscard]] constexpr bool VxUnicodeIsUTF8Continuation(uint8_t byte)
{
    return (byte & 0xC0) == 0x80;
}

[[nodiscard]] bool VxUnicodeBytesAreAscii(const uint8_t* bytes, size_t count);
