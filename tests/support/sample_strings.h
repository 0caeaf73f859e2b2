// Strings in a chosen storage form, for tests.

#pragma once

#include <ostream>

#include "foundation/string.h"

constexpr VxStringOptions kAllStringOptions[] = {VxStringOptions::Exact, VxStringOptions::Normalized,
                                                 VxStringOptions::Caseless, VxStringOptions::CaselessNormalized};

// Native when the text allows it.
inline VxOwnedString stringOf(std::u16string_view text)
{
    return VxStringFromUTF16(text);
}

inline VxOwnedString mutableStringOf(std::u16string_view text)
{
    VxOwnedString string = stringOf(text);
    return VxStringMakeMutable(string) ? string : nullptr;
}

// Mutable, and UTF-16 whatever the text.
inline VxOwnedString wideStringOf(std::u16string_view text)
{
    VxOwnedString string = mutableStringOf(u"\u0416");
    return VxStringReplaceWithText(string, kVxWholeRange, VxTextView(text)) ? string : nullptr;
}

inline std::u16string unitsOf(VxStringRef string)
{
    return VxStringConvertToUnicode(string);
}

inline void PrintTo(const VxRange& range, std::ostream* stream)
{
    *stream << '{' << range.offset << ", " << range.length << '}';
}
