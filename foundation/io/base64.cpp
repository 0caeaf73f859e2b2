/*
 * Turns binary data into base64 text and back. The encoder computes the final length first, fills
 * a buffer of that size with line breaks and writes the digits over it: whole groups in a plain
 * loop, a last short group through a helper that pads. The decoder looks characters up in a table
 * built from the encoder's alphabet, so both directions agree on the digits.
 */
#include <array>
#include <string>
#include <string_view>

#include "foundation/data.h"
#include "foundation/data_filters.h"
#include "foundation/error.h"
#include "foundation/string.h"

namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kPadding = '=';
constexpr unsigned kBitsPerDigit = 6;
constexpr uint32_t kDigitMask = (1u << kBitsPerDigit) - 1;
constexpr size_t kBytesPerGroup = 3;
constexpr size_t kDigitsPerGroup = 4;
constexpr size_t kGroupsPerLine = 18;

// Lies outside the digit values 0 to 63, so it can mark the characters that are not digits.
constexpr uint8_t kNoDigit = 0xFF;
constexpr auto kDigitValues = [] {
    std::array<uint8_t, 256> values;
    values.fill(kNoDigit);
    for (size_t value = 0; value < kAlphabet.size(); ++value)
        values[static_cast<uint8_t>(kAlphabet[value])] = static_cast<uint8_t>(value);
    return values;
}();

// Writes four characters for one to three bytes.
char* encodeGroup(std::span<const uint8_t> bytes, char* text)
{
    uint32_t bits = 0;
    for (size_t index = 0; index < kBytesPerGroup; ++index)
        bits = bits << 8 | (index < bytes.size() ? bytes[index] : 0);
    for (size_t index = 0; index < kDigitsPerGroup; ++index) {
        // The modulo keeps the low six bits, as the alphabet has 64 characters. The test below is
        // <= because n bytes need n + 1 digits: one byte gives two digits and two paddings, two
        // bytes give three digits and one padding.
        const uint32_t digit = (bits >> (kDigitsPerGroup - 1 - index) * kBitsPerDigit) % kAlphabet.size();
        *text++ = index <= bytes.size() ? kAlphabet[digit] : kPadding;
    }
    return text;
}

} // namespace

bool VxFilterBase64Encode(VxDataRef data, VxStringRef& text)
{
    std::span<const uint8_t> rest = VxDataGetBytes(data);
    const size_t groupCount = (rest.size() + kBytesPerGroup - 1) / kBytesPerGroup;
    // Every 18 groups, or 72 characters, end in a line break: 54 bytes make 72 + 1 = 73
    // characters, 55 bytes make 76 + 1 = 77.
    const size_t length = groupCount * kDigitsPerGroup + groupCount / kGroupsPerLine;
    if (length > kVxStringMaxLength)
        return VxErrorThrowOutOfMemory();

    // When the short last group completes a line, as with 53 bytes, no code below writes its line
    // break; this fill supplies it.
    std::string encoded(length, '\n');
    char* next = encoded.data();
    // Whole groups, nearly all of them, without asking how many bytes each has.
    const size_t wholeGroups = rest.size() / kBytesPerGroup;
    const uint8_t* bytes = rest.data();
    for (size_t group = 1; group <= wholeGroups; ++group, bytes += kBytesPerGroup) {
        const uint32_t bits = uint32_t{bytes[0]} << 16 | uint32_t{bytes[1]} << 8 | bytes[2];
        for (size_t index = 0; index < kDigitsPerGroup; ++index)
            next[index] = kAlphabet[bits >> (kDigitsPerGroup - 1 - index) * kBitsPerDigit & kDigitMask];
        next += kDigitsPerGroup;
        if (group % kGroupsPerLine == 0)
            *next++ = '\n';
    }
    rest = rest.subspan(wholeGroups * kBytesPerGroup);
    if (!rest.empty())
        next = encodeGroup(rest, next);
    return VxStringCreateWithNativeChars(encoded.data(), static_cast<uint32_t>(length), text);
}

bool VxFilterBase64Decode(VxStringRef text, VxDataRef& data)
{
    // Decoded bytes never overtake the characters, so they share the buffer.
    std::string buffer = VxStringConvertToNative(text);
    size_t count = 0;
    uint32_t bits = 0;
    unsigned bitCount = 0;
    for (const char character : buffer) {
        if (character == kPadding || character == '\0')
            break;
        const uint8_t digit = kDigitValues[static_cast<uint8_t>(character)];
        if (digit == kNoDigit)
            continue;
        bits = bits << kBitsPerDigit | digit;
        bitCount += kBitsPerDigit;
        // A digit completes at most one byte. For "QUI=" the count reaches 6, 12 and 4 + 6 = 10,
        // so the second and third digits yield 0x41 and 0x42, and the two bits left over are
        // dropped.
        if (bitCount >= 8) {
            bitCount -= 8;
            buffer[count++] = static_cast<char>(bits >> bitCount);
        }
    }
    return VxDataCreateWithBytes(buffer.data(), count, data);
}
