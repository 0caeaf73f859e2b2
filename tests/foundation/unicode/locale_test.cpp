/*
 * Checks break iterators, case mapping and collation against literal results worked out by hand.
 * Each test builds its own owned iterators, locales and collators, so nothing is carried from one
 * test to the next. Offsets count from the start of the text, and the literals have to be counted
 * again whenever a sample text is edited.
 */
#include <gtest/gtest.h>

#include "foundation/data.h"
#include "foundation/string.h"
#include "foundation/unicode/case_mapping.h"
#include "foundation/unicode/collation.h"

namespace {

// The raw reference is filled first and then handed to the owner. A caller that passes on get()
// must keep the owner alive for that long; a temporary lasts to the end of the full expression.
VxOwnedLocale localeOf(VxStringRef identifier)
{
    VxLocaleRef locale = nullptr;
    EXPECT_TRUE(VxLocaleCreateWithName(identifier, locale));
    return VxOwnedLocale(locale);
}

VxOwnedBreakIterator iteratorOver(VxBreakIteratorType type, VxStringRef text)
{
    // The text is set only if the iterator was created, since && stops at the first failure.
    VxOwnedBreakIterator iterator;
    EXPECT_TRUE(VxLocaleBreakIteratorCreate(kVxBasicLocale, type, iterator) &&
                VxLocaleBreakIteratorSetText(iterator.get(), text));
    return iterator;
}

} // namespace

TEST(Locales, BreakIteratorsOfOneTypeDoNotDisturbEachOther)
{
    const VxOwnedBreakIterator outer = iteratorOver(VxBreakIteratorType::Sentence, VxSTR("Hello world. Bye."));
    // "Hello world. " with its trailing space is 13 units long, so the second sentence starts at
    // 13.
    EXPECT_EQ(VxLocaleBreakIteratorAdvance(outer.get()), 13);
    for (int round = 0; round < 2; ++round) {
        const VxOwnedBreakIterator inner = iteratorOver(VxBreakIteratorType::Sentence, VxSTR("One! Two! Three!"));
        // The sentences start at 0, 5 and 10, and the text ends at 16. Offset 4 is the space after
        // "One!", which still belongs to the first sentence.
        EXPECT_EQ(VxLocaleBreakIteratorAdvanceBy(inner.get(), 2), 10);
        EXPECT_EQ(VxLocaleBreakIteratorPreceding(inner.get(), 10), 5);
        EXPECT_EQ(VxLocaleBreakIteratorFollowing(inner.get(), 10), 16);
        EXPECT_FALSE(VxLocaleBreakIteratorIsBoundary(inner.get(), 4));
    }
    // The outer iterator goes on from 13 to the end at 17, although two others of its type were
    // created, moved and released in between.
    EXPECT_EQ(VxLocaleBreakIteratorAdvance(outer.get()), 17);
    EXPECT_EQ(VxLocaleBreakIteratorAdvance(outer.get()), kVxBreakIteratorDone);
}

TEST(Locales, WordStepsSkipSpacesAndPunctuation)
{
    const VxOwnedBreakIterator words = iteratorOver(VxBreakIteratorType::Word, VxSTR("  a, 12!"));
    std::vector<VxRange> found;
    for (VxRange word; VxLocaleWordBreakIteratorAdvance(words.get(), word);)
        found.push_back(word);
    // Ranges are offset and length: "a" is at 2, and "12" starts at 5.
    EXPECT_EQ(found, (std::vector<VxRange>{{2, 1}, {5, 2}}));
}

TEST(Locales, CaseMappingFollowsTheLocaleAndMayLengthenText)
{
    std::u16string result;
    // Two units become three here, so the result cannot be sized from the input.
    EXPECT_TRUE(VxUnicodeUppercase(kVxBasicLocale, u"\u00DFi", result) && result == u"SSI");
    EXPECT_TRUE(VxUnicodeUppercase(localeOf(VxSTR("tr")).get(), u"i", result) && result == u"\u0130");
    EXPECT_TRUE(VxUnicodeLowercase(kVxBasicLocale, u"\u0130", result) && result == u"i\u0307");
    // The sharp s stays one letter, where a full folding would give "ss", and the surrogate pair
    // is folded as one character.
    EXPECT_TRUE(VxUnicodeFold(u"A\u00DF\U00010400", result) && result == u"a\u00DF\U00010428");
}

TEST(Locales, CollationAndSortKeysAgreeUnderEachOption)
{
    // The texts that end in "b" and "c" differ only after 400 equal units, so both the comparison
    // and the key must reach the end of a long text.
    const std::u16string longText(400, u'a');
    const std::tuple<VxUnicodeCollateOptions, std::u16string, std::u16string, int> cases[] = {
        {kVxCollatePrimary, u"a", u"\u00C1", 0},
        {kVxCollateSecondary, u"a", u"A", 0},
        {kVxCollateSecondary, u"a", u"\u00E1", -1},
        {kVxCollateTertiary, u"A", u"a", 1},
        {kVxCollateTertiary, u"10", u"9", -1},
        {kVxCollateNumeric, u"10", u"9", 1},
        {kVxCollateIgnorePunctuation, u"a-b", u"ab", 0},
        {kVxCollateIdentical, longText + u"b", longText + u"c", -1},
        {kVxCollateIdentical, u"", u"a", -1},
    };
    for (const auto& [options, left, right, order] : cases) {
        EXPECT_EQ(VxUnicodeCollate(kVxBasicLocale, options, left, right), order) << options;
        VxOwnedCollator collator;
        VxOwnedData leftKey, rightKey;
        ASSERT_TRUE(VxUnicodeCreateCollator(kVxBasicLocale, options, collator) &&
                    VxUnicodeCreateSortKeyWithCollator(collator.get(), left, leftKey.out()) &&
                    VxUnicodeCreateSortKeyWithCollator(collator.get(), right, rightKey.out()));
        // Only the sign of the key comparison counts, so it is clamped before it is held against
        // the direct result.
        EXPECT_EQ(std::clamp(VxDataCompareTo(leftKey, rightKey), -1, 1), order) << options;
    }
}
