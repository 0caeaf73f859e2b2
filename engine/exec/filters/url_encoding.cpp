#include "engine/exec/filters/url_encoding.h"

#include "engine/core/util/value_helpers.h"
#include "foundation/string.h"

#include <algorithm>

bool VxFiltersUrlEncode(VxStringRef text, bool asUtf8, VxOwnedString& encoded)
{
    constexpr VxTextSpan kHexDigits = "0123456789ABCDEF";
    constexpr VxTextSpan kSafePunctuation = "*-._";

    std::string result;
    for (const char character : asUtf8 ? VxStringConvertToUTF8(text) : VxStringConvertToNative(text)) {
        const auto byte = static_cast<uint8_t>(character);
        if (VxCharIsLetter(byte) || VxCharIsDigit(byte) || kSafePunctuation.find(character) != VxTextSpan::npos)
            result += character;
        else if (character == ' ')
            result += '+';
        else if (character == '\n')
            result += "%0D%0A";
        else
            result += {'%', kHexDigits[byte / 16], kHexDigits[byte % 16]};
    }
    return VxUtilStringFromTextSpan(result, encoded);
}

bool VxFiltersUrlDecode(VxStringRef text, bool asUtf8, VxOwnedString& decoded)
{
    const VxNativeText native(text);
    VxTextSpan rest = native.span();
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
    return VxStringCreateWithBytes(bytes.data(), bytes.size(),
                                   asUtf8 ? VxStringEncoding::Utf8 : VxStringEncoding::Native, decoded.out());
}
