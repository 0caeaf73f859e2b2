#include "engine/core/util/number_text.h"

#include "engine/core/util/value_helpers.h"
#include "foundation/string.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>

namespace {

// Rounding noise just below zero prints as plain zero.
constexpr double kNegativeNoise = -10 * DBL_EPSILON;

// Below this a whole number fits an integer, and has at most `kSmallDigits` digits.
constexpr double kSmallLimit = 1e18;
constexpr size_t kSmallDigits = 19;
constexpr size_t kMostDigits = DBL_MAX_10_EXP + 1;
constexpr size_t kSignAndPoint = 2;

// 10^0 to 10^19, all that 64 bits hold.
constexpr auto kPowersOfTen = [] {
    std::array<uint64_t, 20> powers{};
    uint64_t power = 1;
    for (uint64_t& entry : powers) {
        entry = power;
        power *= 10;
    }
    return powers;
}();

uint16_t formatField(size_t count)
{
    return static_cast<uint16_t>(std::min<size_t>(count, UINT16_MAX));
}

// Infinities and NaN are padded with spaces, as `printf` pads them.
VxTextSpan formatNonFinite(VxNumberBuffer& buffer, double value, size_t width)
{
    const VxTextSpan word = std::isnan(value) ? "nan" : value < 0 ? "-inf" : "inf";
    const size_t length = std::max(width, word.size());
    char* text = buffer.reserve(length);
    std::copy(word.begin(), word.end(), std::fill_n(text, length - word.size(), ' '));
    return {text, length};
}

// Prints a number that is not whole with up to 19 decimals by integer arithmetic, as the C library rounds it: the
// exact binary fraction, ties to even. Null, with nothing written, for a number too large or too small for 128 bits.
char* printFraction(char* first, double magnitude, uint16_t decimals)
{
    constexpr int kMantissaBits = 52;
    constexpr int kExponentBias = 1075; // The exponent of the mantissa taken as a whole number.
    constexpr int kWidestShift = 115;   // A fraction of 53 bits times 10^19 still fits 128 bits at this shift.
    constexpr uint16_t kMostDecimals = kPowersOfTen.size() - 1;
    const auto bits = std::bit_cast<uint64_t>(magnitude);
    const int shift = kExponentBias - static_cast<int>(bits >> kMantissaBits);
    if (decimals > kMostDecimals || shift <= 0 || shift > kWidestShift || (bits >> kMantissaBits) == 0)
        return nullptr;
    const uint64_t mantissa = (bits & ((uint64_t{1} << kMantissaBits) - 1)) | (uint64_t{1} << kMantissaBits);
    uint64_t whole = shift < 64 ? mantissa >> shift : 0;
    const unsigned __int128 one = 1;
    const unsigned __int128 fraction = shift < 64 ? mantissa & ((uint64_t{1} << shift) - 1) : mantissa;

    const uint64_t scale = kPowersOfTen[decimals];
    const unsigned __int128 scaled = fraction * scale;
    uint64_t digits = static_cast<uint64_t>(scaled >> shift);
    const unsigned __int128 rest = scaled & ((one << shift) - 1);
    const unsigned __int128 half = one << (shift - 1);
    const uint64_t lastDigit = decimals == 0 ? whole : digits;
    if (rest > half || (rest == half && (lastDigit & 1) != 0))
        ++digits;
    if (digits == scale) {
        ++whole;
        digits = 0;
    }

    char* end = VxUtilWriteDigits(first, whole);
    if (decimals == 0)
        return end;
    // The decimals are the digits of a number below the scale, after the zeros that make up their count.
    *end++ = '.';
    char* const written = VxUtilWriteDigitsBefore(end + decimals, digits);
    std::fill(end, written, '0');
    return end + decimals;
}

// Prints `magnitude` with exactly `decimals` decimals, and returns the end of the text.
char* printFixed(char* first, char* last, double magnitude, uint16_t decimals)
{
    if (magnitude < kSmallLimit) {
        const auto whole = static_cast<int64_t>(magnitude);
        if (static_cast<double>(whole) == magnitude) {
            char* end = VxUtilWriteDigits(first, static_cast<uint64_t>(whole));
            if (decimals == 0)
                return end;
            *end = '.';
            return std::fill_n(end + 1, decimals, '0');
        }
        if (char* end = printFraction(first, magnitude, decimals))
            return end;
    }
    return std::to_chars(first, last, magnitude, std::chars_format::fixed, decimals).ptr;
}

char* dropSpareDecimals(char* end, VxNumberFormat format)
{
    if (format.maximumTrailing == 0)
        return end;
    const char* shortest = end - std::max(format.maximumTrailing - format.minimumTrailing, 0);
    while (end > shortest && end[-1] == '0')
        --end;
    return end[-1] == '.' ? end - 1 : end;
}

// A whole number, as the general way below would print it, without printing the zeros of its decimals and then
// taking most of them back: the padding counts every decimal, and only those that the format forces stay.
VxTextSpan formatWhole(VxNumberBuffer& buffer, int64_t magnitude, bool negative, VxNumberFormat format)
{
    char digits[kSmallDigits];
    const size_t digitCount = static_cast<size_t>(VxUtilWriteDigits(digits, magnitude) - digits);
    const size_t printed = digitCount + (format.maximumTrailing > 0 ? 1 + format.maximumTrailing : 0);
    const size_t padding = format.width > printed + negative ? format.width - printed - negative : 0;
    const size_t kept = format.maximumTrailing > 0 ? std::min(format.maximumTrailing, format.minimumTrailing) : 0;

    char* const first = buffer.reserve(1 + padding + digitCount + 1 + kept);
    char* end = first;
    if (negative && magnitude > 0)
        *end++ = '-';
    end = std::copy_n(digits, digitCount, std::fill_n(end, padding, '0'));
    if (kept > 0) {
        *end++ = '.';
        end = std::fill_n(end, kept, '0');
    }
    return {first, static_cast<size_t>(end - first)};
}

} // namespace

char* VxNumberBuffer::reserveLarge(size_t size)
{
    m_large.resize(size);
    return m_large.data();
}

VxTextSpan VxUtilFormatAnyRealIntoBuffer(VxNumberBuffer& buffer, double value, VxNumberFormat format)
{
    if (!std::isfinite(value))
        return formatNonFinite(buffer, value, format.width);
    if (value < 0 && value >= kNegativeNoise)
        value = 0;

    const double magnitude = std::fabs(value);
    if (magnitude < kSmallLimit && static_cast<double>(static_cast<int64_t>(magnitude)) == magnitude)
        return formatWhole(buffer, static_cast<int64_t>(magnitude), std::signbit(value), format);

    // The digits go behind a gap, into which the padding and the sign then grow.
    const size_t mostDigits = magnitude < kSmallLimit ? kSmallDigits : kMostDigits;
    const size_t size = format.width + kSignAndPoint + mostDigits + format.maximumTrailing;
    char* storage = buffer.reserve(size);
    char* first = storage + format.width + 1;
    char* end = printFixed(first, storage + size, magnitude, format.maximumTrailing);

    const bool negative = std::signbit(value);
    while (end - first + negative < format.width)
        *--first = '0';
    end = dropSpareDecimals(end, format);
    if (negative && std::any_of(first, end, [](char digit) { return digit > '0'; }))
        *--first = '-';
    return {first, static_cast<size_t>(end - first)};
}

bool VxUtilFormatReal(double value, VxNumberFormat format, VxOwnedString& text)
{
    VxNumberBuffer buffer;
    return VxStringCreateWithText(VxTextView(VxUtilFormatRealIntoBuffer(buffer, value, format)), text.out());
}

VxNumberFormat VxUtilNumberFormatParse(VxStringRef pattern)
{
    const VxNativeText native(pattern);
    const VxTextSpan text = native.span();
    const size_t point = text.find('.');
    if (point == VxTextSpan::npos)
        return {formatField(text.size()), 0, 0};

    const VxTextSpan decimals = text.substr(point + 1);
    const size_t forced = std::min(decimals.find('#'), decimals.size());
    const size_t trailing = std::min(decimals.find_first_not_of('#', forced), decimals.size());
    const size_t width = decimals.empty() ? point : text.size();
    return {formatField(width), formatField(trailing), formatField(forced)};
}

bool VxUtilNumberFormatToString(VxNumberFormat format, VxOwnedString& pattern)
{
    if (format.maximumTrailing == 0)
        return VxUtilStringFromTextSpan(std::string(format.width, '0'), pattern);

    std::string text(static_cast<size_t>(std::max(format.width - format.maximumTrailing - 1, 0)), '0');
    text += '.';
    text.append(format.minimumTrailing, '0');
    text.append(static_cast<size_t>(std::max(format.maximumTrailing - format.minimumTrailing, 0)), '#');
    return VxUtilStringFromTextSpan(text, pattern);
}
