// The attribute text through which links, named places and outline entries are given to the PDF writer.

#pragma once

#include <cctype>
#include <cstdint>
#include <string>

// Quotes text for the attributes of links and places: ' and \ are escaped, as the writer reads them.
inline std::string VxPdfQuoteAttribute(const std::string& text)
{
    std::string quoted;
    quoted.reserve(text.size() + 2);
    for (const char c : text) {
        if (c == '\'' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted;
}

// Named places and link targets are written into the file as they are given, between parentheses, with nothing
// escaped: a parenthesis or a backslash would end or break the text, and a byte outside printable ASCII would make a
// link's name differ from its place's. Such bytes are written as %XX instead. A name is encoded whole, its "%" too,
// so that two names never meet; a URL keeps the escapes that it already has.
enum class VxPdfTargetKind : uint8_t { Name = 0, Url = 1 };

inline std::string VxPdfEncodeTarget(const std::string& text, VxPdfTargetKind kind)
{
    constexpr char kDigits[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const bool kept = byte >= 0x20 && byte < 0x7F && c != '(' && c != ')' && c != '\\' &&
                          (c != '%' || kind == VxPdfTargetKind::Url) && (c != ' ' || kind == VxPdfTargetKind::Name);
        if (kept) {
            encoded += c;
        } else {
            encoded += '%';
            encoded += kDigits[byte >> 4];
            encoded += kDigits[byte & 0xF];
        }
    }
    return encoded;
}

// A target such as "https:..." or "mailto:..." has a scheme: letters first, then letters, digits, "+", "-" or ".".
inline bool VxPdfTargetHasScheme(const std::string& target)
{
    const size_t colon = target.find(':');
    if (colon == std::string::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(target[0])))
        return false;
    for (size_t index = 1; index < colon; ++index) {
        const unsigned char c = static_cast<unsigned char>(target[index]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.')
            return false;
    }
    return true;
}
