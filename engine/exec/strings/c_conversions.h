// The conversions of C's printf that format() writes itself, for the flags and measures that scripts use: the text is
// the C library's, byte for byte, without a call into it. Each gives the text, which lies in `text`, or nothing where
// it leaves the case to the C library: a measure beyond the room, the "#" flag on a real or on a decimal integer, a
// number that is not finite, a text longer than the room.

#pragma once

#include "engine/core/util/number_text.h"

#include <algorithm>
#include <array>
#include <cmath>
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

// The sign and the digits that run from `first` to the end of the room, padded to the width, from 0 to the room's
// size, as the C library pads a number: zeros between the sign and the digits with "0", spaces after with "-", spaces
// before otherwise. A sign of '\0' is none.
[[gnu::always_inline]] inline std::string_view
VxStringsPadCNumber(VxCConversionText& text, const VxCConversion& conversion, char* first, char sign)
{
    char* const end = text.data() + text.size();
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

// The sign that a number's digits begin with, '\0' for none.
constexpr char VxStringsCSign(const VxCConversion& conversion, bool negative)
{
    return negative ? '-' : conversion.plus ? '+' : conversion.space ? ' ' : '\0';
}

// "d" and "i" without a precision or "#", for a width from 0 to the room's size, which is most of what scripts write.
// Inline, for the loop that writes a prepared format.
[[gnu::always_inline]] inline std::string_view VxStringsWriteCDecimal(VxCConversionText& text,
                                                                      const VxCConversion& conversion, int32_t value)
{
    const uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    char* const first = VxUtilWriteDigitsBefore(text.data() + text.size(), magnitude);
    return VxStringsPadCNumber(text, conversion, first, VxStringsCSign(conversion, value < 0));
}

// The most decimals that VxStringsWriteCFixed writes, and the powers of ten up to them.
constexpr int kVxStringsCFewDecimals = 9;
constexpr std::array<uint64_t, kVxStringsCFewDecimals + 1> kVxStringsCDecimalScales = {
    1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};

// Whether "f" with these flags and measures can be written by VxStringsWriteCFixed: few decimals, a width from 0 to the
// room's size, no "#".
constexpr bool VxStringsIsCFixed(const VxCConversion& conversion)
{
    return !conversion.alternate && conversion.precision <= kVxStringsCFewDecimals && conversion.width >= 0 &&
           conversion.width <= static_cast<int64_t>(std::tuple_size_v<VxCConversionText>);
}

// A finite magnitude rounded to `precision` decimals, as one whole number whose last `precision` digits are the
// decimals, rounded to even on an exact half as the C library rounds. False where the digits do not fit 64 bits, or
// the magnitude is subnormal.
bool VxStringsScaleCFixed(double magnitude, int precision, uint64_t& digits);

// "f" of a double, for the conversions that VxStringsIsCFixed takes; nothing for a number that is not finite or that
// VxStringsScaleCFixed leaves out. Inline, for the loop that writes a prepared format.
[[gnu::always_inline]] inline std::string_view VxStringsWriteCFixed(VxCConversionText& text,
                                                                    const VxCConversion& conversion, double value)
{
    constexpr int kUsualDecimals = 6;
    const int precision = conversion.precision < 0 ? kUsualDecimals : static_cast<int>(conversion.precision);
    uint64_t digits;
    if (!std::isfinite(value) || !VxStringsScaleCFixed(std::fabs(value), precision, digits))
        return {};
    char* const end = text.data() + text.size();
    char* first = end;
    if (precision > 0) {
        const uint64_t scale = kVxStringsCDecimalScales[precision];
        first = VxUtilWriteDigitsBefore(end, digits % scale);
        while (end - first < precision)
            *--first = '0';
        *--first = '.';
        digits /= scale;
    }
    first = VxUtilWriteDigitsBefore(first, digits);
    return VxStringsPadCNumber(text, conversion, first, VxStringsCSign(conversion, std::signbit(value)));
}

// "d", "i", "o", "u", "x" and "X", of an int, or of a short after "h".
std::string_view VxStringsWriteCInteger(VxCConversionText& text, const VxCConversion& conversion, char letter,
                                        int32_t value, bool isShort);
// "e", "E", "f", "g" and "G" of a double.
std::string_view VxStringsWriteCReal(VxCConversionText& text, const VxCConversion& conversion, char letter,
                                     double value);
