/*
 * Changes the case of UTF-16 text through ICU. Lowercase and uppercase share mapCase, which hands
 * the chosen ICU function to VxUnicodeTransform; that calls it again with a larger buffer when the
 * result has outgrown the first. Folding takes no locale and goes code point by code point,
 * appending as it goes.
 */
#include "foundation/unicode/case_mapping.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include "foundation/unicode/icu_output.h"
#include "foundation/unicode/surrogates.h"

namespace {

bool mapCase(decltype(u_strToLower) map, VxLocaleRef locale, std::u16string_view text, std::u16string& result)
{
    return VxUnicodeTransform(text, result, [&](auto units, auto count, auto buffer, auto size, auto status) {
        // ICU wants the destination before the source, while VxUnicodeTransform passes the source
        // first.
        return map(buffer, size, units, count, VxLocaleGetICULocale(locale), status);
    });
}

} // namespace

bool VxUnicodeLowercase(VxLocaleRef locale, std::u16string_view text, std::u16string& result)
{
    return mapCase(u_strToLower, locale, text, result);
}

bool VxUnicodeUppercase(VxLocaleRef locale, std::u16string_view text, std::u16string& result)
{
    return mapCase(u_strToUpper, locale, text, result);
}

bool VxUnicodeFold(std::u16string_view text, std::u16string& result)
{
    result.clear();
    result.reserve(text.size());
    const auto count = static_cast<uint32_t>(text.size());
    for (uint32_t index = 0; index < count;) {
        const char32_t codepoint = VxUnicodeCodepointAt(text.data(), count, index);
        index += VxUnicodeCodepointWidth(codepoint);
        char16_t units[2];
        const bool isPair = VxUnicodeCodepointToSurrogates(VxUnicodeFoldCodepoint(codepoint), units);
        result.append(units, isPair ? 2 : 1);
    }
    return true;
}

char32_t VxUnicodeFoldCodepoint(char32_t codepoint)
{
    return static_cast<char32_t>(u_foldCase(static_cast<UChar32>(codepoint), U_FOLD_CASE_DEFAULT));
}
