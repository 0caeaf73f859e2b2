// The four Unicode normalisation forms of UTF-16 text. The result must not be the string that the
// text lies in.
#pragma once

#include <string>
#include <string_view>

[[nodiscard]] bool VxUnicodeNormalizeNFC(std::u16string_view text, std::u16string& result);
[[nodiscard]] bool VxUnicodeNormalizeNFD(std::u16string_view text, std::u16string& result);
[[nodiscard]] bool VxUnicodeNormalizeNFKC(std::u16string_view text, std::u16string& result);
[[nodiscard]] bool VxUnicodeNormalizeNFKD(std::u16string_view text, std::u16string& result);

// The length of the longest prefix that is certainly in NFC and ends at a boundary.
size_t VxUnicodeSpanNFC(std::u16string_view text);

// Whether text can be cut before this code point and its halves brought into NFC separately.
bool VxUnicodeHasNFCBoundaryBefore(char32_t codepoint);
