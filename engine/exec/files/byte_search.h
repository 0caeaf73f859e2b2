// Finding the first of two bytes, as a read that stops at a delimiter or at a carriage return looks for them, and
// telling text that is all ASCII.
//
// Reads scan the same bytes line after line, so the search takes whole vectors at a time, the widest that the processor
// has.

#pragma once

#include "foundation/bytes.h"

// Where the first of either byte lies, or the size.
size_t VxFindEitherByte(VxBytes bytes, uint8_t first, uint8_t second);

// Whether every byte is below 0x80, which UTF-8 and the native character set spell alike.
bool VxBytesAreAscii(VxBytes bytes);

// Whether the bytes are well-formed UTF-8: no sequence cut short or longer than it need be, no surrogate, nothing
// beyond U+10FFFF.
bool VxBytesAreUtf8(VxBytes bytes);
