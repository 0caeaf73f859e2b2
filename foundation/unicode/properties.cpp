/*
 * Answers questions about one character, or about a pair of neighbours, from ICU's property data.
 * A property number is first translated to ICU's own numbering, then read by the getter for its
 * kind of value; asking a getter for a property of another kind gives a neutral answer rather than
 * an error. The bulk fill picks the getter by element type and walks the text by code point. The
 * pair tests at the end rest on the grapheme break class that the integer getter returns.
 */
#include "foundation/unicode/properties.h"

#include <algorithm>
#include <limits>
#include <type_traits>
#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <utility>

#include "foundation/unicode/case_mapping.h"
#include "foundation/unicode/icu_output.h"

namespace {

using enum VxUnicodeProperty;

// Below the combining marks, no two characters join.
constexpr char32_t kFirstJoiningCodepoint = 0x0300;

// In characters, without the terminator. A longer name would make ICU report an overflow, and the
// lookup would then give an empty string.
constexpr size_t kLongestName = 255;

// The binary and the enumerated properties are each in ICU's order. The rest have functions of their own.
UProperty toICU(VxUnicodeProperty property)
{
    // Works by position, so the enumerators up to GeneralCategoryMask must keep their order and
    // have no gaps. GraphemeClusterBreak is 75 and BidiClass 57, so it becomes UCHAR_INT_START +
    // 18. For the invalid code, ICU answers false, 0 or a null name.
    if (property < BidiClass)
        return static_cast<UProperty>(property);
    if (property < GeneralCategoryMask)
        return static_cast<UProperty>(UCHAR_INT_START + static_cast<int>(property) - static_cast<int>(BidiClass));
    return property == GeneralCategoryMask ? UCHAR_GENERAL_CATEGORY_MASK : UCHAR_INVALID_CODE;
}

UChar32 toICU(char32_t codepoint)
{
    return static_cast<UChar32>(codepoint);
}

// `map` is one of ICU's full case mappings, and `how` its locale or its options.
std::u16string fullMapping(char32_t codepoint, auto map, auto how)
{
    char16_t units[2];
    const size_t width = VxUnicodeCodepointToSurrogates(codepoint, units) ? 2 : 1;
    // ICU's case functions take the destination before the source, so the arguments are reordered
    // here.
    const auto write = [&](auto text, auto count, auto buffer, auto size, auto status) {
        return map(buffer, size, text, count, how, status);
    };
    // A full mapping can be longer than its source: U+00DF in upper case is "SS". A failed mapping
    // gives an empty string.
    std::u16string mapped;
    return VxUnicodeTransform({units, width}, mapped, write) ? mapped : std::u16string();
}

std::u16string nameOf(char32_t codepoint, UCharNameChoice choice)
{
    char name[kLongestName + 1];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = u_charName(toICU(codepoint), choice, name, sizeof name, &status);
    // Names are plain ASCII, so widening each char gives valid UTF-16. A character without a name
    // has length 0 and also yields an empty string.
    return U_SUCCESS(status) ? std::u16string(name, name + length) : std::u16string();
}

// Fails only for integers that do not fit. The general category mask of '7' is 1 << 9, or 512,
// which uint16_t holds and uint8_t does not.
template<typename Element>
bool lookUp(char32_t codepoint, VxUnicodeProperty property, Element& value)
{
    if constexpr (std::is_same_v<Element, bool>) {
        value = VxUnicodeHasBinaryProperty(codepoint, property);
    } else if constexpr (std::is_same_v<Element, char32_t>) {
        value = VxUnicodeGetCodepointProperty(codepoint, property);
    } else if constexpr (std::is_floating_point_v<Element>) {
        // As a float, the no-value number -123456789 is rounded to -123456792, so it matches
        // kVxUnicodeNoNumericValue only if that is cast to float too.
        value = static_cast<Element>(VxUnicodeGetNumericProperty(codepoint, property));
    } else {
        const int32_t number = VxUnicodeGetIntProperty(codepoint, property);
        if (!std::in_range<Element>(number))
            return false;
        value = static_cast<Element>(number);
    }
    return true;
}

bool isControl(int32_t breakClass)
{
    return breakClass == U_GCB_CONTROL || breakClass == U_GCB_CR || breakClass == U_GCB_LF;
}

// Takes grapheme break classes, not code points. The syllable U+AC00 (LV) joins a following U+11A8
// (T), but U+AC01 (LVT) does not join a following vowel U+1161.
bool continuesHangulSyllable(int32_t before, int32_t after)
{
    switch (before) {
    case U_GCB_L: return after == U_GCB_L || after == U_GCB_V || after == U_GCB_LV || after == U_GCB_LVT;
    case U_GCB_LV:
    case U_GCB_V: return after == U_GCB_V || after == U_GCB_T;
    case U_GCB_LVT:
    case U_GCB_T: return after == U_GCB_T;
    default: return false;
    }
}

} // namespace

bool VxUnicodeHasBinaryProperty(char32_t codepoint, VxUnicodeProperty property)
{
    return u_hasBinaryProperty(toICU(codepoint), toICU(property));
}

int32_t VxUnicodeGetIntProperty(char32_t codepoint, VxUnicodeProperty property)
{
    return u_getIntPropertyValue(toICU(codepoint), toICU(property));
}

double VxUnicodeGetNumericProperty(char32_t codepoint, VxUnicodeProperty property)
{
    // A character without a numeric value gives kVxUnicodeNoNumericValue here, not NaN.
    return property == NumericValue ? u_getNumericValue(toICU(codepoint)) : std::numeric_limits<double>::quiet_NaN();
}

char32_t VxUnicodeGetCodepointProperty(char32_t codepoint, VxUnicodeProperty property)
{
    // ICU's simple mappings return the character itself when it has no mapping, so '(' mirrors to
    // ')' but 'a' to 'a'.
    const auto mappedBy = [&](UChar32 (*map)(UChar32)) { return static_cast<char32_t>(map(toICU(codepoint))); };
    switch (property) {
    case BidiMirroringGlyph: return mappedBy(u_charMirror);
    case SimpleCaseFolding: return VxUnicodeFoldCodepoint(codepoint);
    case SimpleLowercaseMapping: return mappedBy(u_tolower);
    case SimpleTitlecaseMapping: return mappedBy(u_totitle);
    case SimpleUppercaseMapping: return mappedBy(u_toupper);
    case BidiPairedBracket: return mappedBy(u_getBidiPairedBracket);
    default: return kVxUnicodeNoCodepoint;
    }
}

std::u16string VxUnicodeGetStringProperty(char32_t codepoint, VxUnicodeProperty property)
{
    // A null locale means ICU's default, so the lower and upper case mappings follow the process's
    // locale: under Turkish, 'i' becomes U+0130. Case folding takes options instead and does not
    // depend on it.
    constexpr const char* kDefaultLocale = nullptr;
    switch (property) {
    case CaseFolding: return fullMapping(codepoint, u_strFoldCase, uint32_t{U_FOLD_CASE_DEFAULT});
    case LowercaseMapping: return fullMapping(codepoint, u_strToLower, kDefaultLocale);
    case UppercaseMapping: return fullMapping(codepoint, u_strToUpper, kDefaultLocale);
    case Name: return nameOf(codepoint, U_UNICODE_CHAR_NAME);
    case Unicode1Name: return nameOf(codepoint, U_UNICODE_10_CHAR_NAME);
    default: return {};
    }
}

// The string belongs to ICU and must not be freed. GeneralCategory with value 9 gives
// "Decimal_Number".
const char* VxUnicodeGetPropertyValueName(VxUnicodeProperty property, int32_t value)
{
    return u_getPropertyValueName(toICU(property), value, U_LONG_PROPERTY_NAME);
}

template<typename Element>
bool VxUnicodeGetPropertyForChars(const char16_t* units, uint32_t count, VxUnicodeProperty property, Element* values)
{
    // The width is 2 only when both halves lie below `count`, so the fill stays inside `values`.
    // On failure, the elements before the offending character have already been written.
    for (uint32_t index = 0; index < count;) {
        const char32_t codepoint = VxUnicodeCodepointAt(units, count, index);
        const uint32_t width = VxUnicodeCodepointWidth(codepoint);
        Element value;
        if (!lookUp(codepoint, property, value))
            return false;
        std::fill_n(values + index, width, value);
        index += width;
    }
    return true;
}

// The template is defined here, out of sight of its callers, so an element type needs a line in
// this list before they can link to it.
template bool VxUnicodeGetPropertyForChars(const char16_t*, uint32_t, VxUnicodeProperty, bool*);
template bool VxUnicodeGetPropertyForChars(const char16_t*, uint32_t, VxUnicodeProperty, uint8_t*);
template bool VxUnicodeGetPropertyForChars(const char16_t*, uint32_t, VxUnicodeProperty, uint16_t*);
template bool VxUnicodeGetPropertyForChars(const char16_t*, uint32_t, VxUnicodeProperty, uint32_t*);
template bool VxUnicodeGetPropertyForChars(const char16_t*, uint32_t, VxUnicodeProperty, float*);
template bool VxUnicodeGetPropertyForChars(const char16_t*, uint32_t, VxUnicodeProperty, double*);
template bool VxUnicodeGetPropertyForChars(const char16_t*, uint32_t, VxUnicodeProperty, char32_t*);

bool VxUnicodeIsAlphabetic(char32_t codepoint)
{
    return VxUnicodeHasBinaryProperty(codepoint, Alphabetic);
}

bool VxUnicodeIsWhitespace(char32_t codepoint)
{
    // Word chunks ask this of every character.
    if (codepoint <= '~')
        return codepoint == ' ' || (codepoint >= '\t' && codepoint <= '\r');
    // Takes in the spaces beyond ASCII, including the no-break space U+00A0.
    return VxUnicodeHasBinaryProperty(codepoint, WhiteSpace);
}

bool VxUnicodeIsPunctuation(char32_t codepoint)
{
    // Covers the punctuation categories only; symbols such as '+' and '$' are not punctuation
    // here.
    return u_ispunct(toICU(codepoint));
}

bool VxUnicodeIsDigit(char32_t codepoint)
{
    // Decimal digits of any script count, such as U+0665, but not the superscript U+00B2.
    return u_isdigit(toICU(codepoint));
}

bool VxUnicodeIsIdentifierStart(char32_t codepoint)
{
    return VxUnicodeHasBinaryProperty(codepoint, IDStart);
}

bool VxUnicodeIsIdentifierPart(char32_t codepoint)
{
    // Includes every character that can start an identifier, and adds digits, combining marks and
    // '_', which cannot start one here.
    return VxUnicodeHasBinaryProperty(codepoint, IDContinue);
}

bool VxUnicodeIsGraphemeClusterBoundary(char32_t before, char32_t after)
{
    // Both must lie below the limit: 'e' before U+0301 has to go on to the class lookup.
    if (before < kFirstJoiningCodepoint && after < kFirstJoiningCodepoint)
        return true;
    const int32_t first = VxUnicodeGetIntProperty(before, GraphemeClusterBreak);
    const int32_t second = VxUnicodeGetIntProperty(after, GraphemeClusterBreak);
    // Must come before the joining rules. A line feed followed by U+0301 is a boundary, although
    // the mark's class would otherwise join it to whatever precedes it.
    if (isControl(first) || isControl(second))
        return true;
    const bool joins = (first == U_GCB_REGIONAL_INDICATOR && second == U_GCB_REGIONAL_INDICATOR) ||
                       continuesHangulSyllable(first, second) || first == U_GCB_PREPEND || second == U_GCB_EXTEND ||
                       second == U_GCB_ZWJ || second == U_GCB_SPACING_MARK ||
                       (first == U_GCB_ZWJ && VxUnicodeIsExtendedPictographic(after));
    return !joins;
}

bool VxUnicodeJoinsOnlyInEmojiSequence(char32_t before, char32_t after)
{
    if (VxUnicodeGetIntProperty(before, GraphemeClusterBreak) != U_GCB_ZWJ || !VxUnicodeIsExtendedPictographic(after))
        return false;
    // A second character of these classes joins whatever precedes it, control characters aside, so
    // that pair does not depend on the emoji sequence.
    const int32_t second = VxUnicodeGetIntProperty(after, GraphemeClusterBreak);
    return second != U_GCB_EXTEND && second != U_GCB_ZWJ && second != U_GCB_SPACING_MARK;
}

bool VxUnicodeIsGraphemeExtend(char32_t codepoint)
{
    // Asks for the break class, not the binary GraphemeExtend property, so that the answer agrees
    // with the boundary test.
    return VxUnicodeGetIntProperty(codepoint, GraphemeClusterBreak) == U_GCB_EXTEND;
}

bool VxUnicodeIsExtendedPictographic(char32_t codepoint)
{
    // Names ICU's constant directly, as VxUnicodeProperty has no enumerator for this property.
    return u_hasBinaryProperty(toICU(codepoint), UCHAR_EXTENDED_PICTOGRAPHIC);
}
