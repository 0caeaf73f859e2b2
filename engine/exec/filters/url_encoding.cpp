/*
 * Converts text to and from the form used in URLs and web forms, working on bytes in the native or
 * UTF-8 encoding rather than on characters. Encoding writes into a buffer sized for the worst case
 * and trims it; decoding gathers all bytes first and makes the string at the end.
 */
#include "engine/exec/filters/url_encoding.h"

#include "engine/core/util/value_helpers.h"
#include "foundation/string.h"

#include <algorithm>
#include <array>

bool VxFiltersUrlEncode(VxStringRef text, bool asUtf8, VxOwnedString& encoded)
{
    constexpr VxTextSpan kHexDigits = "0123456789ABCDEF";
    constexpr VxTextSpan kSafePunctuation = "*-._";

    // Which bytes stand for themselves, asked once.
    static constexpr std::array<bool, 256> kKept = [&] {
        std::array<bool, 256> kept{};
        for (int32_t byte = 0; byte < static_cast<int32_t>(kept.size()); ++byte)
            kept[byte] = VxCharIsLetter(byte) || VxCharIsDigit(byte) ||
                         kSafePunctuation.find(static_cast<char>(byte)) != VxTextSpan::npos;
        return kept;
    }();

    const std::string bytes = asUtf8 ? VxStringConvertToUTF8(text) : VxStringConvertToNative(text);
    constexpr VxTextSpan kLineEnd = "%0D%0A"; // The longest that one byte becomes.
    // Six bytes of room for each input byte let the loop write without bounds checks. "a b" and a
    // line feed get 24 bytes here, of which "a+b%0D%0A" uses 9.
    std::string result(bytes.size() * kLineEnd.size(), '\0');
    char* next = result.data();
    for (const char character : bytes) {
        const auto byte = static_cast<uint8_t>(character);
        if (kKept[byte]) {
            *next++ = character;
        } else if (character == ' ') {
            *next++ = '+';
        } else if (character == '\n') {
            next = std::copy(kLineEnd.begin(), kLineEnd.end(), next);
        } else {
            *next++ = '%';
            *next++ = kHexDigits[byte / 16];
            *next++ = kHexDigits[byte % 16];
        }
    }
    result.resize(static_cast<size_t>(next - result.data()));
    return VxUtilStringFromTextSpan(result, encoded);
}

bool VxFiltersUrlDecode(VxStringRef text, bool asUtf8, VxOwnedString& decoded)
{
    const VxNativeText native(text);
    VxTextSpan rest = native.span();
    // Gives NUL once the text has run out, so a cut-off escape needs no test: "%4" at the end
    // reads 4 and 0 and becomes "@".
    const auto take = [&] {
        const char character = rest.empty() ? '\0' : rest.front();
        rest.remove_prefix(!rest.empty());
        return character;
    };

    std::string bytes;
    while (!rest.empty()) {
        const char character = take();
        if (character == '%') {
            const int high = std::max(VxCharHexValue(take()), 0);
            const int low = std::max(VxCharHexValue(take()), 0);
            if (const char byte = static_cast<char>(high * 16 + low); byte != '\r')
                bytes += byte;
        } else if (character == '\r') {
            rest.remove_prefix(rest.starts_with('\n'));
            bytes += '\n';
        } else {
            bytes += character == '+' ? ' ' : character;
        }
    }
    // Decoded as a whole, since one character may span several escapes: in UTF-8 "%C3%A9" is a
    // single letter.
    return VxStringCreateWithBytes(bytes.data(), bytes.size(),
                                   asUtf8 ? VxStringEncoding::Utf8 : VxStringEncoding::Native, decoded.out());
}
