// Case changes of UTF-16 text. The result must not be the string that the text lies in.
#pragma once

#include "foundation/unicode/locale.h"

#include <string>
#include <string_view>

// Full mappings by the locale's rules: the result may be longer than the text.
[[nodiscard]] bool VxUnicodeLowercase(VxLocaleRef locale, std::u16string_view text, std::u16string& result);
[[nodiscard]] bool VxUnicodeUppercase(VxLocaleRef locale, std::u16string_view text, std::u16string& result);

// Simple folding: one code point for each code point.
[[nodiscard]] bool VxUnicodeFold(std::u16string_view text, std::u16string& result);
char32_t VxUnicodeFoldCodepoint(char32_t codepoint);
