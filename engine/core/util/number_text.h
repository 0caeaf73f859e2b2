// Numbers to and from text: the scanner behind numeric properties, points and rectangles, and the
// printing of reals under a numberFormat.
//
// A failed conversion raises no error; the caller knows which one to report. A string is read as
// native text that ends at its first NUL.
#pragma once

#include "engine/core/util/c_strings.h"
#include "engine/core/util/geometry.h"
#include "engine/core/util/number_format.h"
#include "foundation/numeric.h"
#include "foundation/value.h"

#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>

struct VxScanOptions {
    char delimiter = '\0'; // Consumed when it follows the number; NUL for none.
    bool reals = false;    // Round a fraction, instead of accepting only zeros after the point.
    bool octals = false;   // A leading "0" means base 8.
};

// Reads an integer, and the white space around it, off the front of `text`. Hexadecimal numbers
// wrap at 32 bits; the others fail beyond 2147483647. A failure gives 0 and leaves `text` where
// reading stopped.
[[nodiscard]] bool VxUtilScanInteger(VxTextSpan& text, VxScanOptions options, int32_t& value);

// The same for any real number; `options.reals` plays no part.
[[nodiscard]] bool VxUtilScanReal(VxTextSpan& text, VxScanOptions options, double& value);

// Conversions of a whole text. The 16-bit forms, points and quadruples round fractions, and what
// is stored in 16 bits keeps the low bits. The 32-bit forms refuse fractions.
[[nodiscard]] bool VxUtilStringToInt16(VxStringRef text, int16_t& value);
[[nodiscard]] bool VxUtilStringToUInt16(VxStringRef text, uint16_t& value);
[[nodiscard]] bool VxUtilStringToInt32(VxStringRef text, int32_t& value);
[[nodiscard]] bool VxUtilStringToUInt32(VxStringRef text, uint32_t& value);
[[nodiscard]] bool VxUtilTextSpanToInt32(VxTextSpan text, int32_t& value);
[[nodiscard]] bool VxUtilTextSpanToUInt32(VxTextSpan text, uint32_t& value);
[[nodiscard]] bool VxUtilTextSpanToDouble(VxTextSpan text, double& value, bool octals = false);
[[nodiscard]] bool VxUtilStringToPoint(VxStringRef text, VxPoint& point);
[[nodiscard]] bool VxUtilStringToIntPair(VxStringRef text, int32_t& first, int32_t& second);
[[nodiscard]] bool VxUtilTextSpanToQuad(VxTextSpan text, std::array<int32_t, 4>& values);
[[nodiscard]] bool VxUtilStringToQuad(VxStringRef text, std::array<int32_t, 4>& values);
[[nodiscard]] bool VxUtilStringToRect(VxStringRef text, int16_t& left, int16_t& top, int16_t& right, int16_t& bottom);

// The integer at the front of the text; anything may follow it after white space.
[[nodiscard]] bool VxUtilStringScanInteger(VxStringRef text, int32_t& value);

// The C library's syntax over the whole text. An empty text is 0.
[[nodiscard]] bool VxUtilStringToDouble(VxStringRef text, double& value);
[[nodiscard]] bool VxUtilStringToLong(VxStringRef text, int32_t& value);

VxNumberFormat VxUtilNumberFormatParse(VxStringRef pattern);
[[nodiscard]] bool VxUtilNumberFormatToString(VxNumberFormat format, VxOwnedString& pattern);

// The decimal digits of a whole number, written two at a time without the C library: backwards before `end`, giving
// where they begin, or forwards from `first`, giving where they end. Inline, for the printing of every number.
inline char* VxUtilWriteDigitsBefore(char* end, uint64_t value)
{
    constexpr uint64_t kHundred = 100;
    for (; value >= kHundred; value /= kHundred) {
        end -= 2;
        std::memcpy(end, &kVxDigitPairs[2 * (value % kHundred)], 2);
    }
    if (value >= 10) {
        end -= 2;
        std::memcpy(end, &kVxDigitPairs[2 * value], 2);
        return end;
    }
    *--end = static_cast<char>('0' + value);
    return end;
}

inline char* VxUtilWriteDigits(char* first, uint64_t value)
{
    size_t count = 1;
    for (uint64_t bound = 10; count < 20 && value >= bound; bound *= 10)
        ++count;
    VxUtilWriteDigitsBefore(first + count, value);
    return first + count;
}

// Room for a printed number. Ordinary numbers need no allocation.
class VxNumberBuffer {
public:
    char* reserve(size_t size) { return size <= m_small.size() ? m_small.data() : reserveLarge(size); }

private:
    char* reserveLarge(size_t size);

    std::array<char, 64> m_small;
    std::string m_large;
};

// The text lies in `buffer`, until that is used again. Whole numbers under the usual formats, which are most of what
// is printed, are written inline as their digits; the rest go out of line.
VxTextSpan VxUtilFormatAnyRealIntoBuffer(VxNumberBuffer& buffer, double value, VxNumberFormat format);
inline VxTextSpan VxUtilFormatRealIntoBuffer(VxNumberBuffer& buffer, double value, VxNumberFormat format)
{
    constexpr double kWholeLimit = 1e18; // Whole numbers below it fit 64 bits.
    constexpr size_t kRoom = 20;         // A sign and 19 digits.
    const double magnitude = std::fabs(value);
    if (magnitude < kWholeLimit && VxUtilPrintsWholeAsDigits(format)) {
        const auto whole = static_cast<int64_t>(magnitude);
        if (static_cast<double>(whole) == magnitude) {
            char* const end = buffer.reserve(kRoom) + kRoom;
            char* first = VxUtilWriteDigitsBefore(end, static_cast<uint64_t>(whole));
            if (value < 0) // Not for -0, which prints as 0.
                *--first = '-';
            return {first, static_cast<size_t>(end - first)};
        }
    }
    return VxUtilFormatAnyRealIntoBuffer(buffer, value, format);
}
[[nodiscard]] bool VxUtilFormatReal(double value, VxNumberFormat format, VxOwnedString& text);
// Whether the format prints the value in full, so that its text reads back as the value itself (as +0 for either zero):
// the value's binary fraction needs no more decimals than the format gives, and it is no rounding noise below zero,
// which prints as 0. Inline, for the joins that make a number text.
inline bool VxUtilPrintsExactly(double value, VxNumberFormat format)
{
    constexpr int kMantissaBits = 52;
    constexpr int kExponentBias = 1075; // The exponent of the mantissa taken as a whole number.
    constexpr double kNegativeNoise = -10 * DBL_EPSILON;
    if (!std::isfinite(value) || (value < 0 && value >= kNegativeNoise))
        return false;
    if (value == 0)
        return true;
    const uint64_t bits = std::bit_cast<uint64_t>(std::fabs(value));
    const auto exponent = static_cast<int>(bits >> kMantissaBits);
    if (exponent == 0) // Subnormal numbers have more binary decimals than any format prints.
        return false;
    const uint64_t mantissa = (bits & ((uint64_t{1} << kMantissaBits) - 1)) | (uint64_t{1} << kMantissaBits);
    // A fraction of n binary digits is a fraction of n decimal digits.
    const int binaryDecimals = kExponentBias - exponent - std::countr_zero(mantissa);
    return binaryDecimals <= static_cast<int>(format.maximumTrailing);
}
