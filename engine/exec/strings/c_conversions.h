// The conversions of C's printf that format() writes itself, for the flags and measures that scripts use: the text is
// the C library's, byte for byte, without a call into it. Each gives the text, which lies in `text`, or nothing where
// it leaves the case to the C library: a measure beyond the room, the "#" flag on a real or on a decimal integer, a
// number that is not finite, a text longer than the room.

#pragma once

#include "engine/core/util/number_text.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <tuple>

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

// Whether "d" or "i" with these flags and measures can be written by VxStringsWriteCDecimal.
constexpr bool VxStringsIsCDecimal(const VxCConversion& conversion)
{
    return !conversion.alternate && conversion.precision < 0 && conversion.width >= 0 &&
           conversion.width <= static_cast<int64_t>(std::tuple_size_v<VxCConversionText>);
}

// "d" and "i" without a precision or "#", for a width from 0 to the room's size, which is most of what scripts write:
// the digits, the zeros that pad them, the sign, and the spaces. Inline, for the loop that writes a prepared format.
[[gnu::always_inline]] inline std::string_view VxStringsWriteCDecimal(VxCConversionText& text,
                                                                      const VxCConversion& conversion, int32_t value)
{
    char* const end = text.data() + text.size();
    const uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    char* first = VxUtilWriteDigitsBefore(end, magnitude);
    const char sign = value < 0 ? '-' : conversion.plus ? '+' : conversion.space ? ' ' : '\0';
    if (conversion.zeros && !conversion.left) {
        for (const int64_t digits = conversion.width - (sign != '\0'); end - first < digits;)
            *--first = '0';
    }
    if (sign != '\0')
        *--first = sign;
    if (!conversion.left) {
        while (end - first < conversion.width)
            *--first = ' ';
        return {first, static_cast<size_t>(end - first)};
    }
    // With "-" the spaces come after, so the text moves to the front of the room.
    const auto length = static_cast<size_t>(end - first);
    const size_t padded = std::max<size_t>(length, static_cast<size_t>(conversion.width));
    std::memmove(text.data(), first, length);
    std::fill(text.data() + length, text.data() + padded, ' ');
    return {text.data(), padded};
}

// "d", "i", "o", "u", "x" and "X", of an int, or of a short after "h".
std::string_view VxStringsWriteCInteger(VxCConversionText& text, const VxCConversion& conversion, char letter,
                                        int32_t value, bool isShort);
// "e", "E", "f", "g" and "G" of a double.
std::string_view VxStringsWriteCReal(VxCConversionText& text, const VxCConversion& conversion, char letter,
                                     double value);
