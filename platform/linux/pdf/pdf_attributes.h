// The attribute text through which links, named places and outline entries are given to the PDF writer.

#pragma once

#include <cctype>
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
