// Reading numbers and truth values from text, and integers in other bases.

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>

#include "foundation/string/storage.h"

namespace {

constexpr uint32_t kLargestBase = 36;
constexpr uint32_t kNotADigit = kLargestBase;

constexpr bool isSpace(char character)
{
    return character == ' ' || (character >= '\t' && character <= '\r');
}
constexpr bool isSign(char character)
{
    return character == '+' || character == '-';
}
constexpr bool isHexMarker(char character)
{
    return character == 'x' || character == 'X';
}

constexpr uint32_t digitValue(char character)
{
    if (character >= '0' && character <= '9')
        return character - '0';
    if (character >= 'A' && character <= 'Z')
        return character - 'A' + 10;
    return character >= 'a' && character <= 'z' ? character - 'a' + 10 : kNotADigit;
}

// The loops below work on a copy of the view, which stays in registers, and give the rest back once.
void skipWhile(std::string_view& text, auto matches)
{
    std::string_view rest = text;
    while (!rest.empty() && matches(rest.front()))
        rest.remove_prefix(1);
    text = rest;
}

// True for a minus sign.
bool takeSign(std::string_view& text)
{
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+'))
        text.remove_prefix(1);
    return negative;
}

// Hexadecimal wraps at 32 bits. The other bases give up a little before the largest integer, and octal takes 8 and 9.
std::optional<uint32_t> takeDigits(std::string_view& text, bool convertOctals)
{
    std::string_view rest = text;
    const auto answer = [&](std::optional<uint32_t> value) {
        text = rest;
        return value;
    };
    uint32_t value = 0;
    if (rest.size() > 2 && rest[0] == '0' && isHexMarker(rest[1])) {
        for (rest.remove_prefix(2); !rest.empty() && digitValue(rest.front()) < 16; rest.remove_prefix(1))
            value = value * 16 + digitValue(rest.front());
        return answer(value);
    }
    const uint32_t base = convertOctals && rest.starts_with('0') ? 8 : 10;
    const uint32_t bound = INT32_MAX / base;
    for (uint32_t digit; !rest.empty() && (digit = digitValue(rest.front())) < 10; rest.remove_prefix(1)) {
        if (value > bound - digit)
            return answer(std::nullopt);
        value = value * base + digit;
    }
    return answer(value);
}

// Reads an integer, which may have a fraction of zeros, and the white space around it. It must end at white space or at
// the end of the text.
std::optional<int32_t> takeInteger(std::string_view& text, bool convertOctals)
{
    skipWhile(text, isSpace);
    const bool negative = takeSign(text);
    if (text.empty())
        return std::nullopt;
    const std::optional<uint32_t> magnitude = takeDigits(text, convertOctals);
    if (text.starts_with('.')) {
        text.remove_prefix(1);
        skipWhile(text, [](char character) { return character == '0'; });
    }
    if (!magnitude || (!text.empty() && !isSpace(text.front())))
        return std::nullopt;
    skipWhile(text, isSpace);
    return int32_t(negative ? 0 - *magnitude : *magnitude);
}

// Whether text that begins with a letter begins as "inf", "infinity" or "nan" do, in any case: the only words that
// `strtod` reads. Many words begin with their first letters ("name", "item").
bool beginsAsInfinityOrNan(std::string_view text)
{
    const auto isLetter = [&](size_t index, char lower) { return (text[index] | 0x20) == lower; };
    return text.size() >= 3 && ((isLetter(0, 'i') && isLetter(1, 'n') && isLetter(2, 'f')) ||
                                (isLetter(0, 'n') && isLetter(1, 'a') && isLetter(2, 'n')));
}

// Whether `strtod` could read anything from the text: in the C locale's numbers, a sign may come first, and then a
// digit, a decimal point, or "inf", "infinity" or "nan". Words are turned away without a call.
bool mayStartReal(std::string_view text)
{
    if (!text.empty() && isSign(text.front()))
        text.remove_prefix(1);
    if (text.empty())
        return false;
    const char first = text.front();
    return digitValue(first) < 10 || first == '.' || beginsAsInfinityOrNan(text);
}

// Plain decimal text of a few digits and nothing else, the most common number in text: an optional minus, digits and
// at most one decimal point, with a digit somewhere. Read as the general steps below would read it: their integer
// scan gives +0 for every zero, and their reader the nearest double, which one division of two exact doubles gives
// too. Text that begins with a zero is left to them when octals are converted.
bool readPlainDecimal(std::string_view text, bool convertOctals, double& real)
{
    constexpr size_t kMostDigits = 15; // Every integer of this many digits is a double exactly.
    static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const bool negative = text.starts_with('-');
    text.remove_prefix(negative);
    if (text.empty() || text.size() > kMostDigits + 1 || (convertOctals && text.front() == '0'))
        return false;
    uint64_t digits = 0;
    size_t point = text.npos;
    for (size_t index = 0; index < text.size(); ++index) {
        const auto digit = static_cast<uint32_t>(text[index] - '0');
        if (digit <= 9)
            digits = digits * 10 + digit;
        else if (text[index] != '.' || point != text.npos)
            return false;
        else
            point = index;
    }
    const size_t decimals = point == text.npos ? 0 : text.size() - point - 1;
    if (point != text.npos && text.size() == 1)
        return false;
    if (point == text.npos && text.size() > kMostDigits)
        return false;
    // A whole number needs no division, which takes a processor longer than the rest of a short read.
    const double magnitude =
        decimals == 0 ? static_cast<double>(digits) : static_cast<double>(digits) / kPowersOfTen[decimals];
    real = negative && digits != 0 ? -magnitude : magnitude;
    return true;
}

// Whether any of the steps below could take the text: each needs a sign, a digit, a decimal point, "inf" or "nan"
// after the white space. Words, the usual text compared with "is", are turned away at once.
bool mayStartNumber(std::string_view text)
{
    skipWhile(text, isSpace);
    if (text.empty())
        return false;
    const char first = text.front();
    return digitValue(first) < 10 || isSign(first) || first == '.' || beginsAsInfinityOrNan(text);
}

// A zero follows the text.
bool readReal(std::string_view text, bool convertOctals, double& real)
{
    if (readPlainDecimal(text, convertOctals, real))
        return true;
    if (!mayStartNumber(text))
        return false;
    std::string_view rest = text;
    if (const std::optional<int32_t> integer = takeInteger(rest, convertOctals)) {
        real = *integer;
        return rest.empty();
    }

    skipWhile(text, isSpace);
    if (text.size() > 1 && (isSign(text[1]) || (isHexMarker(text[1]) && digitValue(text.data()[2]) >= 16)))
        return false;

    // The quick reader knows plain decimal text only.
    const auto quick = std::from_chars(text.begin(), text.end(), real);
    if (quick.ec == std::errc() && quick.ptr == text.end())
        return true;

    if (!mayStartReal(text))
        return false;
    char* end;
    const double value = std::strtod(text.data(), &end);
    if (end == text.data())
        return false;
    real = value;
    text.remove_prefix(end - text.data());
    skipWhile(text, isSpace);
    return text.empty();
}

// Gives `read` the string as zero-terminated native text; false when there is no such text.
bool withNativeText(VxStringRef self, auto read)
{
    const VxTextView text = VxStringGetView(self);
    if (text.isNative())
        return read(text.nativeView());
    return VxStringStorage::fitsNative(text) && read(VxStringConvertToNative(self));
}

} // namespace

bool VxTypeConvertStringToReal(VxStringRef self, double& real, bool convertOctals)
{
    return withNativeText(self, [&](std::string_view text) { return readReal(text, convertOctals, real); });
}

bool VxTypeConvertPlainDecimalToReal(std::string_view text, double& real, bool convertOctals)
{
    return readPlainDecimal(text, convertOctals, real);
}

bool VxTypeConvertOtherTextToReal(VxTextView text, double& real, bool convertOctals)
{
    // Plain decimal text needs no zero after it. Most other numbers fit a buffer on the stack, which gives the text
    // the zero that the reader wants.
    if (text.isNative() && readPlainDecimal(text.nativeView(), convertOctals, real))
        return true;
    constexpr uint32_t kShort = 64;
    if (text.isNative() && text.length() < kShort) {
        char copy[kShort];
        std::memcpy(copy, text.native(), text.length());
        copy[text.length()] = 0;
        return readReal({copy, text.length()}, convertOctals, real);
    }
    if (text.isNative())
        return readReal(std::string(text.nativeView()), convertOctals, real);
    if (!VxStringStorage::fitsNative(text))
        return false;
    std::string native(text.length(), '\0');
    for (uint32_t index = 0; index < text.length(); ++index)
        native[index] = static_cast<char>(VxUnicodeCharMapToNativeLossy(text.units()[index]));
    return readReal(native, convertOctals, real);
}

bool VxTypeConvertStringToLongInteger(VxStringRef self, int32_t& integer)
{
    return withNativeText(self, [&](std::string_view text) {
        const std::optional<int32_t> value = takeInteger(text, false);
        if (value)
            integer = *value;
        return value.has_value();
    });
}

bool VxTypeConvertStringToBool(VxStringRef self, bool& truth)
{
    const bool isTrue = VxStringIsEqualTo(self, kVxTrueString, VxStringOptions::CaselessNormalized);
    if (!isTrue && !VxStringIsEqualTo(self, kVxFalseString, VxStringOptions::CaselessNormalized))
        return false;
    truth = isTrue;
    return true;
}

bool VxNumberParseIntegerInBase(VxStringRef self, uint32_t base, bool& negative, uint32_t& magnitude, bool& malformed,
                                bool* wrapped)
{
    const std::string native = VxStringConvertToNative(self);
    std::string_view digits = native;
    const bool minus = takeSign(digits);
    const auto valueOf = [](char character) {
        return digitValue(char(VxNativeCharUppercase(VxNativeChar(character))));
    };
    if (native.empty() || std::ranges::any_of(digits, [&](char character) { return valueOf(character) >= base; })) {
        malformed = true;
        return false;
    }

    bool overflowed = false;
    magnitude = 0;
    for (const char character : digits) {
        const uint64_t exact = uint64_t(magnitude) * base + valueOf(character);
        overflowed |= exact > UINT32_MAX;
        magnitude = uint32_t(exact);
    }
    negative = minus;
    if (wrapped)
        *wrapped = overflowed;
    return true;
}

bool VxNumberFormatIntegerInBase(uint32_t magnitude, bool negative, uint32_t base, VxStringRef& string)
{
    char text[1 + std::numeric_limits<uint32_t>::digits] = {'-'};
    char* const end = std::to_chars(text + negative, std::end(text), magnitude, int(base)).ptr;
    std::transform(text, end, text, VxNativeCharUppercase);
    return VxStringCreateWithNativeChars(text, uint32_t(end - text), string);
}
