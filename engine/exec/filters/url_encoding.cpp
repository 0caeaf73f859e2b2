#include "engine/exec/filters/url_encoding.h"

#include "engine/kernel/util/value_helpers.h"
#include "foundation/string.h"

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
