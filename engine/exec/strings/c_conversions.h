// The conversions of C's printf that format() writes itself, for the flags and measures that scripts use: the text is
// the C library's, byte for byte, without a call into it. Each gives the text, which lies in `text`, or nothing where
// it leaves the case to the C library: a measure beyond the room, the "#" flag on a real or on a decimal integer, a
// number that is not finite, a text longer than the room.

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

struct VxCConversion {
    bool left = false;      // "-"
    bool plus = false;      // "+"
    bool space = false;     // " "
    bool alternate = false; // "#"
    bool zeros = false;     // "0"
    int64_t width = 0;
    int64_t precision = -1; // None.
};

using VxCConversionText = std::array<char, 128>;

// "d", "i", "o", "u", "x" and "X", of an int, or of a short after "h".
std::string_view VxStringsWriteCInteger(VxCConversionText& text, const VxCConversion& conversion, char letter,
                                        int32_t value, bool isShort);
// "e", "E", "f", "g" and "G" of a double.
std::string_view VxStringsWriteCReal(VxCConversionText& text, const VxCConversion& conversion, char letter,
                                     double value);
