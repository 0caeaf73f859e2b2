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

[[nodiscard]] bool VxUnicodeBytesAreAscii(const uint8_t* bytes, size_t count);
