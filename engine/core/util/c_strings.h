// Byte text in the native character set: slices, character classes and caseless comparison.
//
// Nothing here follows the process's locale. Only the ASCII letters have a case.
#pragma once

#include "foundation/value.h"

#include <string>
#include <string_view>

// A slice of native characters that it does not own.
using VxTextSpan = std::string_view;

constexpr bool VxCharIsSpace(int32_t code)
{
    return code == ' ' || (code >= '\t' && code <= '\r');
}

constexpr bool VxCharIsDigit(int32_t code)
{
    return code >= '0' && code <= '9';
}

constexpr bool VxCharIsLetter(int32_t code)
{
    return (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z');
}

template<typename Char>
constexpr Char VxCharToLower(Char code)
{
    return code >= 'A' && code <= 'Z' ? static_cast<Char>(code + ('a' - 'A')) : code;
}

template<typename Char>
constexpr Char VxCharToUpper(Char code)
{
    return code >= 'a' && code <= 'z' ? static_cast<Char>(code - ('a' - 'A')) : code;
}

// The value of a hexadecimal digit of either case, or -1.
constexpr int VxCharHexValue(int32_t code)
{
    if (VxCharIsDigit(code))
        return code - '0';
    code = VxCharToLower(code);
    return code >= 'a' && code <= 'f' ? code - 'a' + 10 : -1;
}

// Negative, zero or positive, as the first text sorts before, with or after the second.
constexpr int VxCStringCaselessOrder(VxTextSpan first, VxTextSpan second)
{
    for (size_t index = 0; index < first.size() && index < second.size(); ++index) {
        const int difference = static_cast<unsigned char>(VxCharToLower(first[index])) -
                               static_cast<unsigned char>(VxCharToLower(second[index]));
        if (difference != 0)
            return difference;
    }
    return (first.size() > second.size()) - (first.size() < second.size());
}

constexpr bool VxCStringIsEqualCaseless(VxTextSpan first, VxTextSpan second)
{
    return first.size() == second.size() && VxCStringCaselessOrder(first, second) == 0;
}

constexpr void VxTextSpanSkipSpaces(VxTextSpan& text)
{
    while (!text.empty() && VxCharIsSpace(text.front()))
        text.remove_prefix(1);
}

// The native characters of a string, "?" standing for those that have no native form. A native
// string is read in place, so it must outlive this object and stay unchanged.
class VxNativeText {
public:
    explicit VxNativeText(VxStringRef string);
    VxNativeText(const VxNativeText&) = delete;
    VxNativeText& operator=(const VxNativeText&) = delete;

    VxTextSpan span() const { return m_span; }

    // The text as a C string would hold it.
    VxTextSpan upToNul() const { return m_span.substr(0, m_span.find('\0')); }

private:
    std::string m_converted;
    VxTextSpan m_span;
};
