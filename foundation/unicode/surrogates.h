// UTF-16 surrogate arithmetic. Throughout the library an unpaired surrogate counts as a code point
// of its own.
#pragma once

#include <cstdint>

constexpr char32_t kVxLastSingleUnitCodepoint = 0xFFFF;
constexpr char32_t kVxLastCodepoint = 0x10FFFF;
constexpr char16_t kVxReplacementCharacter = 0xFFFD;

constexpr bool VxUnicodeIsSurrogate(char32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDFFF;
}
constexpr bool VxUnicodeIsLeadSurrogate(char32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}
constexpr bool VxUnicodeIsTrailSurrogate(char32_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

constexpr bool VxUnicodeIsSurrogatePair(char16_t lead, char16_t trail)
{
    return VxUnicodeIsLeadSurrogate(lead) && VxUnicodeIsTrailSurrogate(trail);
}

constexpr char32_t VxUnicodeSurrogatesToCodepoint(char16_t lead, char16_t trail)
{
    return char32_t((lead & 0x3FF) << 10 | (trail & 0x3FF)) + 0x10000;
}

// How many UTF-16 units the code point takes.
constexpr uint32_t VxUnicodeCodepointWidth(char32_t codepoint)
{
    return codepoint > kVxLastSingleUnitCodepoint ? 2 : 1;
}

// Writes one unit and answers false, or two units and answers true.
constexpr bool VxUnicodeCodepointToSurrogates(char32_t codepoint, char16_t units[2])
{
    if (codepoint <= kVxLastSingleUnitCodepoint) {
        units[0] = char16_t(codepoint);
        return false;
    }
    units[0] = char16_t(0xD800 | ((codepoint - 0x10000) >> 10 & 0x3FF));
    units[1] = char16_t(0xDC00 | (codepoint & 0x3FF));
    return true;
}

// The code point that begins at `index`, which lies below `count`.
constexpr char32_t VxUnicodeCodepointAt(const char16_t* units, uint32_t count, uint32_t index)
{
    if (VxUnicodeIsLeadSurrogate(units[index]) && index + 1 < count && VxUnicodeIsTrailSurrogate(units[index + 1]))
        return VxUnicodeSurrogatesToCodepoint(units[index], units[index + 1]);
    return units[index];
}

// The code point that ends at `index`, which is not 0.
constexpr char32_t VxUnicodeCodepointBefore(const char16_t* units, uint32_t index)
{
    if (index >= 2 && VxUnicodeIsSurrogatePair(units[index - 2], units[index - 1]))
        return VxUnicodeSurrogatesToCodepoint(units[index - 2], units[index - 1]);
    return units[index - 1];
}
