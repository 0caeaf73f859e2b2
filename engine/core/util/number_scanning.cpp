/*
 * Reads numbers from the front of a text span, moving the span past what was read.
 * VxUtilScanInteger does most of the work: the real scanner tries it first, and the
 * comma-separated lists call it once a number. The whole-text forms add the condition that nothing
 * is left over. The string forms mostly convert to native text, stop at the first NUL and go the
 * same way, while VxUtilStringToDouble and VxUtilStringToLong rely on the C library.
 */
#include "engine/core/util/number_text.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <span>

namespace {

// The limit holds for either sign, so "-2147483648" is refused in decimal.
constexpr uint64_t kLargestMagnitude = INT32_MAX;

bool consume(VxTextSpan& text, char wanted)
{
    if (text.empty() || text.front() != wanted)
        return false;
    text.remove_prefix(1);
    return true;
}

bool consumeDelimiter(VxTextSpan& text, char delimiter)
{
    // NUL stands for no delimiter, so a NUL in the text is not taken for one.
    return delimiter != '\0' && consume(text, delimiter);
}

bool startsWithSpace(VxTextSpan text)
{
    return !text.empty() && VxCharIsSpace(text.front());
}

// Expects a text that is not empty and a magnitude of 0. No digits at all still counts as success
// with 0; the caller judges what follows.
bool scanMagnitude(VxTextSpan& text, bool octals, uint64_t& magnitude)
{
    if (text.size() > 2 && text[0] == '0' && VxCharToLower(text[1]) == 'x') {
        text.remove_prefix(2);
        for (; !text.empty() && VxCharHexValue(text.front()) >= 0; text.remove_prefix(1)) {
            const auto digit = static_cast<uint64_t>(VxCharHexValue(text.front()));
            // Hexadecimal keeps the low 32 bits instead of failing, so "0xFFFFFFFF" later becomes
            // -1.
            magnitude = (magnitude * 16 + digit) & UINT32_MAX;
        }
        return true;
    }

    // Octal numbers tolerate the digits 8 and 9.
    const uint64_t base = octals && text.front() == '0' ? 8 : 10;
    // "019" in octal gives 1, then 1 * 8 + 9 = 17.
    for (; !text.empty() && VxCharIsDigit(text.front()); text.remove_prefix(1)) {
        magnitude = magnitude * base + static_cast<uint64_t>(text.front() - '0');
        // Checked at every digit, so the 64-bit sum cannot overflow however long the number is.
        if (magnitude > kLargestMagnitude)
            return false;
    }
    return true;
}

// Reads what follows the decimal point, and the one separator that must end it.
bool scanFraction(VxTextSpan& text, VxScanOptions options, uint64_t& magnitude)
{
    // The first decimal alone decides the rounding, and the sign is applied later, so halves go
    // away from zero: "2.5" gives 3 and "-2.5" gives -3.
    if (options.reals && !text.empty() && text.front() >= '5' && text.front() <= '9') {
        if (magnitude == kLargestMagnitude)
            return false;
        ++magnitude;
    }
    // Without reals just zeros may follow the point: "3.00" is 3, but "3.10" fails.
    const char highestDigit = options.reals ? '9' : '0';
    while (!text.empty() && text.front() >= '0' && text.front() <= highestDigit)
        text.remove_prefix(1);
    return text.empty() || consumeDelimiter(text, options.delimiter) || startsWithSpace(text);
}

// Reads a real as `strtod` does, and gives the number of characters that it takes up.
size_t readReal(VxTextSpan text, double& value)
{
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // A stop at "x" means that the 0 of a hexadecimal number was read alone, so strtod has to read
    // it again.
    if (error == std::errc() && (stop == end || VxCharToLower(*stop) != 'x'))
        return static_cast<size_t>(stop - text.data());

    // Only `strtod` knows "+", hexadecimal reals, and what an exponent out of range gives. It
    // needs a terminator, so it gets a copy of the characters that could belong to a number.
    size_t length = 0;
    while (length < text.size() && text[length] != ',' && !VxCharIsSpace(text[length]))
        ++length;
    const std::string terminated(text.substr(0, length));
    char* parsedEnd = nullptr;
    value = std::strtod(terminated.c_str(), &parsedEnd);
    return static_cast<size_t>(parsedEnd - terminated.c_str());
}

bool scanFloatingPoint(VxTextSpan& text, double& value)
{
    VxTextSpanSkipSpaces(text);
    if (text.empty())
        return false;
    // These forms are refused up front, since reading could otherwise stop after one character, as
    // at the 0 of "0x", and pass for success.
    if (text.size() >= 2) {
        if (text[1] == '+' || text[1] == '-')
            return false;
        if (VxCharToLower(text[1]) == 'x' && (text.size() == 2 || VxCharHexValue(text[2]) < 0))
            return false;
    }
    const size_t length = readReal(text, value);
    if (length == 0)
        return false;
    text.remove_prefix(length);
    VxTextSpanSkipSpaces(text);
    return true;
}

// Reads a whole text of comma-separated numbers, rounding each.
bool scanRounded(VxTextSpan text, std::span<int32_t> values)
{
    // White space can separate numbers as well as a comma. The last number is scanned without a
    // delimiter, so a trailing comma makes the text fail.
    for (int32_t& value : values.first(values.size() - 1)) {
        if (!VxUtilScanInteger(text, {.delimiter = ',', .reals = true}, value))
            return false;
    }
    return VxUtilScanInteger(text, {.reals = true}, values.back()) && text.empty();
}

template<typename... Integer>
bool stringToRounded(VxStringRef text, Integer&... results)
{
    // The results are assigned even on failure, with 0 for numbers not reached. The cast keeps the
    // low bits: "70000" read into an int16_t gives 4464.
    std::array<int32_t, sizeof...(results)> values{};
    const bool whole = scanRounded(VxNativeText(text).upToNul(), values);
    size_t index = 0;
    ((results = static_cast<Integer>(values[index++])), ...);
    return whole;
}

} // namespace

// On failure the value is 0 but the span may already have moved, so a caller that wants to try
// again must keep a copy.
bool VxUtilScanInteger(VxTextSpan& text, VxScanOptions options, int32_t& value)
{
    value = 0;
    VxTextSpanSkipSpaces(text);
    const bool negative = consume(text, '-');
    if (!negative)
        consume(text, '+');
    if (text.empty())
        return false;

    // Noted before the digits are consumed, so that a lone "." is refused while ".5" can still be
    // read as a real.
    const bool loneCharacter = text.size() == 1;
    uint64_t magnitude = 0;
    if (!scanMagnitude(text, options.octals, magnitude))
        return false;

    // A delimiter may follow the space: "12 , 7" and "12,7" both leave "7". An empty item directly
    // before a delimiter reads as 0.
    if (startsWithSpace(text)) {
        VxTextSpanSkipSpaces(text);
        consumeDelimiter(text, options.delimiter);
    } else if (!text.empty() && !consumeDelimiter(text, options.delimiter)) {
        if (loneCharacter || !consume(text, '.') || !scanFraction(text, options, magnitude))
            return false;
    }
    VxTextSpanSkipSpaces(text);
    // The unsigned subtraction wraps, and its low 32 bits are the negative number.
    value = static_cast<int32_t>(negative ? 0 - magnitude : magnitude);
    return true;
}

bool VxUtilScanReal(VxTextSpan& text, VxScanOptions options, double& value)
{
    // With reals on, the integer scan would round "2.5" to 3; off, it fails and the floating-point
    // scan reads 2.5. "3000000000" gets there too, being too large for the integer scan.
    options.reals = false;
    // A failed integer scan may have moved the span, so it works on a copy.
    VxTextSpan rest = text;
    if (int32_t integer; VxUtilScanInteger(rest, options, integer)) {
        text = rest;
        value = integer;
        return true;
    }
    if (!scanFloatingPoint(text, value))
        return false;
    consumeDelimiter(text, options.delimiter);
    return true;
}

bool VxUtilTextSpanToDouble(VxTextSpan text, double& value, bool octals)
{
    return VxUtilScanReal(text, {.octals = octals}, value) && text.empty();
}

bool VxUtilTextSpanToInt32(VxTextSpan text, int32_t& value)
{
    return VxUtilScanInteger(text, {}, value) && text.empty();
}

bool VxUtilTextSpanToUInt32(VxTextSpan text, uint32_t& value)
{
    // On false the value may still be set: "12 apples" gives 12 with "apples" left over.
    int32_t bits = 0;
    const bool whole = VxUtilTextSpanToInt32(text, bits);
    // The bits are reinterpreted, so "-1" and "0xFFFFFFFF" both give 4294967295, while decimals
    // above 2147483647 are refused.
    value = static_cast<uint32_t>(bits);
    return whole;
}

bool VxUtilTextSpanToQuad(VxTextSpan text, std::array<int32_t, 4>& values)
{
    // Cleared first so that numbers after a failure read as 0.
    values = {};
    return scanRounded(text, values);
}

bool VxUtilStringToInt16(VxStringRef text, int16_t& value)
{
    return stringToRounded(text, value);
}

bool VxUtilStringToUInt16(VxStringRef text, uint16_t& value)
{
    return stringToRounded(text, value);
}

bool VxUtilStringToInt32(VxStringRef text, int32_t& value)
{
    // Unlike the 16-bit forms this does not round: "2.5" is refused here and gives 3 there.
    return VxUtilTextSpanToInt32(VxNativeText(text).upToNul(), value);
}

bool VxUtilStringToUInt32(VxStringRef text, uint32_t& value)
{
    return VxUtilTextSpanToUInt32(VxNativeText(text).upToNul(), value);
}

bool VxUtilStringToPoint(VxStringRef text, VxPoint& point)
{
    return stringToRounded(text, point.x, point.y);
}

bool VxUtilStringToIntPair(VxStringRef text, int32_t& first, int32_t& second)
{
    return stringToRounded(text, first, second);
}

bool VxUtilStringToQuad(VxStringRef text, std::array<int32_t, 4>& values)
{
    return VxUtilTextSpanToQuad(VxNativeText(text).upToNul(), values);
}

bool VxUtilStringToRect(VxStringRef text, int16_t& left, int16_t& top, int16_t& right, int16_t& bottom)
{
    return stringToRounded(text, left, top, right, bottom);
}

bool VxUtilStringScanInteger(VxStringRef text, int32_t& value)
{
    // Named, because the span taken from it must stay valid beyond one statement.
    const VxNativeText native(text);
    VxTextSpan rest = native.upToNul();
    // What follows the number is ignored if white space parts them: "12 apples" gives 12,
    // "12apples" fails.
    return VxUtilScanInteger(rest, {}, value);
}

bool VxUtilStringToDouble(VxStringRef text, double& value)
{
    const std::string terminated(VxNativeText(text).span());
    char* end = nullptr;
    value = std::strtod(terminated.c_str(), &end);
    // An empty text passes with 0, since strtod then leaves the end at the terminator. Trailing
    // white space fails.
    return *end == '\0';
}

bool VxUtilStringToLong(VxStringRef text, int32_t& value)
{
    const std::string terminated(VxNativeText(text).span());
    char* end = nullptr;
    const long wide = std::strtol(terminated.c_str(), &end, 10);
    // Out-of-range numbers are held at the limit and still succeed: "3000000000" gives 2147483647.
    value = static_cast<int32_t>(std::clamp<long>(wide, INT32_MIN, INT32_MAX));
    return *end == '\0';
}
