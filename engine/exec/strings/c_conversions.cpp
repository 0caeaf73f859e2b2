#include "engine/exec/strings/c_conversions.h"

#include "engine/core/util/number_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>
#include <tuple>

namespace {

constexpr int64_t kRoom = std::tuple_size_v<VxCConversionText>;

// The parts of a converted number, padded to the width as the C library pads them: zeros between the sign (and
// prefix) and the digits when asked and allowed, spaces after with "-", spaces before otherwise.
std::string_view pad(VxCConversionText& text, const VxCConversion& conversion, std::string_view prefix,
                     std::string_view digits, bool zerosAllowed)
{
    const size_t length = prefix.size() + digits.size();
    const size_t width = conversion.width > 0 ? static_cast<size_t>(conversion.width) : 0;
    if (std::max(width, length) > text.size())
        return {};
    const size_t padding = width > length ? width - length : 0;
    char* next = text.data();
    if (!conversion.left && !(conversion.zeros && zerosAllowed))
        next = std::fill_n(next, padding, ' ');
    next = std::copy(prefix.begin(), prefix.end(), next);
    if (!conversion.left && conversion.zeros && zerosAllowed)
        next = std::fill_n(next, padding, '0');
    next = std::copy(digits.begin(), digits.end(), next);
    if (conversion.left)
        next = std::fill_n(next, padding, ' ');
    return {text.data(), static_cast<size_t>(next - text.data())};
}

// Writes the digits before `end`, and gives where they begin.
template<uint32_t base>
char* writeDigits(char* end, uint32_t magnitude, bool upper)
{
    if constexpr (base == 10)
        return VxUtilWriteDigitsBefore(end, magnitude);
    const char* const digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    do {
        *--end = digits[magnitude % base];
        magnitude /= base;
    } while (magnitude != 0);
    return end;
}

// The text from `first` to the end of the room, with spaces before it up to the width, or after it with "-".
std::string_view padded(VxCConversionText& text, const VxCConversion& conversion, char* first, int64_t width)
{
    char* const end = text.data() + text.size();
    if (!conversion.left) {
        while (end - first < width)
            *--first = ' ';
        return {first, static_cast<size_t>(end - first)};
    }
    const auto length = static_cast<size_t>(end - first);
    std::memmove(text.data(), first, length);
    std::fill(text.data() + length, text.data() + std::max<size_t>(length, width), ' ');
    return {text.data(), std::max<size_t>(length, width)};
}

} // namespace

// A double is a whole number times a power of two, so its decimals are that number times a power of ten, shifted.
bool VxStringsScaleCFixed(double magnitude, int precision, uint64_t& digits)
{
    constexpr int kMantissaBits = 52;
    constexpr int kExponentBias = 1075; // The exponent of the mantissa taken as a whole number.
    constexpr int kNoneLeft = 85;       // A shift this long leaves less than a half of any scaled mantissa.
    constexpr int kLongestShift = 44;   // A mantissa times a power of ten takes 83 bits, shifted up no more than 127.
    const uint64_t bits = std::bit_cast<uint64_t>(magnitude);
    const auto exponentBits = static_cast<int>(bits >> kMantissaBits);
    uint64_t mantissa = bits & ((uint64_t{1} << kMantissaBits) - 1);
    if (exponentBits == 0 && mantissa != 0)
        return false;
    if (exponentBits != 0)
        mantissa |= uint64_t{1} << kMantissaBits;
    const int exponent = exponentBits - kExponentBias;
    unsigned __int128 scaled = static_cast<unsigned __int128>(mantissa) * kVxStringsCDecimalScales[precision];
    if (exponent >= 0) {
        if (exponent > kLongestShift || (scaled <<= exponent) > UINT64_MAX)
            return false;
    } else if (-exponent >= kNoneLeft) {
        scaled = 0;
    } else {
        const int shift = -exponent;
        const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
        const unsigned __int128 rest = scaled & ((half << 1) - 1);
        scaled >>= shift;
        if (rest > half || (rest == half && (scaled & 1) != 0))
            ++scaled;
        if (scaled > UINT64_MAX)
            return false;
    }
    digits = static_cast<uint64_t>(scaled);
    return true;
}

std::string_view VxStringsWriteCInteger(VxCConversionText& text, const VxCConversion& conversion, char letter,
                                        int32_t value, bool isShort)
{
    const bool isSigned = letter == 'd' || letter == 'i';
    if (isSigned && VxStringsIsCDecimal(conversion))
        return VxStringsWriteCDecimal(text, conversion, isShort ? static_cast<int16_t>(value) : value);
    const int64_t width = std::max<int64_t>(conversion.width, 0);
    const int64_t precision = std::max<int64_t>(conversion.precision, 0);
    // The digits, the precision's zeros, a "#" zero and a prefix of two fit in the room.
    if (((isSigned || letter == 'u') && conversion.alternate) || width > kRoom || precision > kRoom - 3)
        return {};
    const int32_t signedValue = isShort ? static_cast<int16_t>(value) : value;
    const bool negative = isSigned && signedValue < 0;
    uint32_t magnitude = isShort ? static_cast<uint16_t>(value) : static_cast<uint32_t>(value);
    if (isSigned)
        magnitude = negative ? 0u - static_cast<uint32_t>(signedValue) : static_cast<uint32_t>(signedValue);

    // Written from the end: the digits, where a precision of 0 writes none for 0, then the zeros before them.
    char* const end = text.data() + text.size();
    char* first = end;
    if (letter == 'o')
        first = writeDigits<8>(first, magnitude, false);
    else if (letter == 'x' || letter == 'X')
        first = writeDigits<16>(first, magnitude, letter == 'X');
    else
        first = writeDigits<10>(first, magnitude, false);
    if (magnitude == 0 && conversion.precision == 0)
        first = end;
    while (end - first < precision)
        *--first = '0';
    // "#" makes an octal number begin with 0, and a hexadecimal one other than 0 begin with 0x.
    if (letter == 'o' && conversion.alternate && (first == end || *first != '0'))
        *--first = '0';
    const char sign = isSigned ? VxStringsCSign(conversion, negative) : '\0';
    const bool hexPrefix = (letter == 'x' || letter == 'X') && conversion.alternate && magnitude != 0;
    const int64_t prefixLength = hexPrefix ? 2 : sign != '\0' ? 1 : 0;
    if (conversion.zeros && !conversion.left && conversion.precision < 0) {
        while (end - first + prefixLength < width)
            *--first = '0';
    }
    if (hexPrefix) {
        *--first = letter;
        *--first = '0';
    } else if (sign != '\0') {
        *--first = sign;
    }
    return padded(text, conversion, first, width);
}

std::string_view VxStringsWriteCReal(VxCConversionText& text, const VxCConversion& conversion, char letter,
                                     double value)
{
    if (conversion.alternate || !std::isfinite(value) || conversion.precision >= kRoom)
        return {};
    if (letter == 'f' && VxStringsIsCFixed(conversion)) {
        if (const std::string_view fixed = VxStringsWriteCFixed(text, conversion, value); !fixed.empty())
            return fixed;
    }
    const bool upper = letter == 'E' || letter == 'G';
    const char lower = upper ? static_cast<char>(letter + 32) : letter;
    const std::chars_format form = lower == 'f'   ? std::chars_format::fixed
                                   : lower == 'e' ? std::chars_format::scientific
                                                  : std::chars_format::general;
    const int precision = conversion.precision < 0 ? 6 : static_cast<int>(conversion.precision);
    const char sign = VxStringsCSign(conversion, std::signbit(value));
    const std::string_view signText{&sign, sign != '\0' ? 1u : 0u};
    std::array<char, 128> digits;
    const auto [end, failure] =
        std::to_chars(digits.data(), digits.data() + digits.size(), std::fabs(value), form, precision);
    if (failure != std::errc())
        return {};
    if (upper)
        std::replace(digits.data(), end, 'e', 'E');
    return pad(text, conversion, signText, {digits.data(), static_cast<size_t>(end - digits.data())}, true);
}
