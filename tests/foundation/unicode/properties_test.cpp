/*
 * Looks up properties of chosen characters and compares them with literal values from the Unicode
 * data, then checks grapheme and line-break rules at the edges of their tables. Lookups are split
 * by the kind of result: binary, integer, numeric, codepoint and string. Asking one kind for a
 * property of another must give that kind's "nothing" value.
 */
#include <cmath>
#include <gtest/gtest.h>

#include "foundation/unicode/properties.h"

using enum VxUnicodeProperty;

TEST(UnicodeProperties, ReachTheRightPropertyAtEachEndOfEachGroup)
{
    EXPECT_TRUE(VxUnicodeHasBinaryProperty(U'\u0416', Alphabetic));
    EXPECT_TRUE(VxUnicodeHasBinaryProperty(U'\uFB01', ChangesWhenNFKCCasefolded));
    EXPECT_FALSE(VxUnicodeHasBinaryProperty('a', ChangesWhenNFKCCasefolded));

    const std::tuple<char32_t, VxUnicodeProperty, const char*> named[] = {
        {U'\u05D0', BidiClass, "Right_To_Left"},
        {U'\u0416', Script, "Cyrillic"},
        {'(', BidiPairedBracketType, "Open"},
        {'A', GeneralCategoryMask, "Uppercase_Letter"},
    };
    // The integer value is turned back into its name, so the test does not depend on how the
    // values are numbered.
    for (const auto& [codepoint, property, valueName] : named)
        EXPECT_STREQ(VxUnicodeGetPropertyValueName(property, VxUnicodeGetIntProperty(codepoint, property)), valueName);

    EXPECT_EQ(VxUnicodeGetNumericProperty(U'\u00BD', NumericValue), 0.5);
    EXPECT_EQ(VxUnicodeGetNumericProperty('A', NumericValue), kVxUnicodeNoNumericValue);
    // Script is not a numeric property, which gives NaN, while 'A' above merely has no number. NaN
    // is unequal to itself, hence isnan.
    EXPECT_TRUE(std::isnan(VxUnicodeGetNumericProperty('5', Script)));
    EXPECT_EQ(VxUnicodeGetCodepointProperty('<', BidiMirroringGlyph), U'>');
    // This titlecase form differs from the uppercase one, U+01C4, so mixing up the two mappings
    // would show.
    EXPECT_EQ(VxUnicodeGetCodepointProperty(U'\u01C6', SimpleTitlecaseMapping), U'\u01C5');
    EXPECT_EQ(VxUnicodeGetCodepointProperty('a', Name), kVxUnicodeNoCodepoint);
    EXPECT_EQ(VxUnicodeGetStringProperty('A', Name), u"LATIN CAPITAL LETTER A");
    EXPECT_EQ(VxUnicodeGetStringProperty(U'\u00DF', UppercaseMapping), u"SS");
    EXPECT_EQ(VxUnicodeGetStringProperty(U'\U00010400', CaseFolding), u"\U00010428");
    EXPECT_EQ(VxUnicodeGetStringProperty('A', Age), u"");
}

TEST(UnicodeProperties, BulkLookupsCoverBothHalvesOfAPairAndRefuseWhatDoesNotFit)
{
    char32_t lowered[3];
    // There is one result for each UTF-16 unit, not for each character: both halves of the pair
    // receive U+10428, and 'A' fills the third place.
    ASSERT_TRUE(VxUnicodeGetPropertyForChars(u"\U00010400A", 3, SimpleLowercaseMapping, lowered));
    EXPECT_EQ(std::u32string(lowered, 3), U"\U00010428\U00010428a");
    uint8_t mask;
    // The mask has one bit for each general category, and the bit of a currency symbol lies beyond
    // the eight that a uint8_t can hold.
    EXPECT_FALSE(VxUnicodeGetPropertyForChars(u"$", 1, GeneralCategoryMask, &mask));
}

TEST(UnicodeProperties, ShortCutsAgreeWithTheFullLookups)
{
    for (char32_t codepoint = 0; codepoint < 0x300; ++codepoint)
        EXPECT_EQ(VxUnicodeIsWhitespace(codepoint), VxUnicodeHasBinaryProperty(codepoint, WhiteSpace));
}

TEST(UnicodeProperties, GraphemesBreakByPairs)
{
    for (const std::u32string_view pair : {U"e\u0301", U"\U0001F1E9\U0001F1EA", U"a\u200D", U"\u0915\u093E",
                                           U"\u1100\u1161", U"\uAC00\u11A8", U"\uAC01\u11A8", U"\u200D\U0001F308"})
        EXPECT_FALSE(VxUnicodeIsGraphemeClusterBoundary(pair[0], pair[1])) << std::hex << uint32_t(pair[0]);
    // A mark joins only what stands before it, so a break follows it. In Hangul a leading
    // consonant cannot take a final one directly, and U+AC01, which already has its final, cannot
    // take a vowel.
    for (const std::u32string_view pair :
         {U"\r\n", U"\n\u0301", U"\u0301e", U"\u1100\u11A8", U"\uAC01\u1161", U"\u200Da"})
        EXPECT_TRUE(VxUnicodeIsGraphemeClusterBoundary(pair[0], pair[1])) << std::hex << uint32_t(pair[0]);
}

TEST(UnicodeProperties, LineBreakTablesIncludeTheirEnds)
{
    // Adding an empty string makes a std::u32string, whose range leaves out the literal's
    // terminating zero; looping over the bare literal would test U+0000 as well.
    for (const char32_t codepoint : U"\u0E01\u3000\u9FBB\uFFE4" + std::u32string())
        EXPECT_TRUE(VxUnicodeIsSpacelessScriptChar(codepoint));
    // U+14E00 would pass for the ideograph U+4E00 if it were cut to 16 bits. In the same way
    // 0x10028 below would pass for '(', which is 0x28.
    for (const char32_t codepoint : U"a\u3041\u9FBC\uFFE5\U00014E00" + std::u32string())
        EXPECT_FALSE(VxUnicodeIsSpacelessScriptChar(codepoint));

    const std::pair<char32_t, int> classes[] = {{0, 1},    {'(', 2},    {')', 1},    {'a', 0},
                                                {0xA0, 3}, {0xFFFB, 1}, {0x10028, 0}};
    for (const auto& [codepoint, expected] : classes)
        EXPECT_EQ(VxUnicodeGetLineBreakClass(codepoint), expected) << uint32_t(codepoint);
}
