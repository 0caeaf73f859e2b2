/*
 * Checks that names are unique objects: texts spelled alike give the same pointer, so identity
 * stands for equality, while spellings that differ in case are tied together by a shared key.
 * Names that spell a 32-bit integer have a second way in, by number, and it must reach the same
 * object and hash. The tests hold names in owners and release them in a chosen order, since a name
 * can be looked up only while something keeps it alive.
 */
#include "foundation/unicode/text_compare.h"
#include "tests/support/sample_values.h"

using namespace sample;

// The key is the spelling made first, here "Zorp". It outlives its own owner for as long as "ZORP"
// lives, and a lookup of "zOrP" still finds it. Once the last spelling is released, the lookup
// finds nothing.
TEST(Names, SpellingsOfOneWordShareTheOldestAsTheirKey)
{
    VxOwnedName first = name("Zorp");
    VxOwnedName second = name("ZORP");
    const VxNameRef head = first;
    EXPECT_NE(second.get(), head);
    EXPECT_EQ(name("ZORP").get(), second.get());

    first.reset();
    EXPECT_EQ(VxNameGetCaselessSearchKey(second), head);
    EXPECT_EQ(describe(VxNameLookup(VxSTR("zOrP"))), "Zorp");
    second.reset();
    EXPECT_EQ(VxNameLookup(VxSTR("zOrP")), nullptr);
}

TEST(Names, DoNotDependOnHowTheTextIsStored)
{
    // The first character does not fit in one byte. Once it is removed the rest would fit, and
    // whichever way the string then stores it, the name must be the one made from the plain text.
    const VxOwnedString wide = mutableString("\u4E2Dcaf\u00E9");
    ASSERT_TRUE(VxStringRemove(wide, {0, 1}));
    VxOwnedName fromWide, empty;
    ASSERT_TRUE(VxNameCreate(wide, fromWide.out()));
    EXPECT_EQ(fromWide.get(), name("caf\u00E9").get());
    EXPECT_TRUE(VxNameIsEqualToCaseless(name("\u03A9"), name("\u03C9")));
    ASSERT_TRUE(VxNameCreateWithChars(nullptr, 0, empty.out()));
    EXPECT_TRUE(VxNameIsEmpty(empty));
}

TEST(Names, CompareWithEachSensitivity)
{
    // The flags passed below are case first, then form. Against the composed small letter, the
    // composed capital differs in case alone, the pair of letter and accent in form alone, and the
    // capital pair in both, so it is equal only when neither counts. A bare "e" lacks the accent
    // and is never equal.
    const struct {
        const char* other;
        bool neither, caseOnly, formOnly;
    } cases[] = {
        {"\u00C9", true, false, true},
        {"e\u0301", true, true, false},
        {"E\u0301", true, false, false},
        {"e", false, false, false},
    };
    const VxOwnedName composed = name("\u00E9");
    for (const auto& [other, neither, caseOnly, formOnly] : cases) {
        EXPECT_EQ(VxNameIsEqualToWithSensitivity(composed, name(other), false, false), neither) << other;
        EXPECT_EQ(VxNameIsEqualToWithSensitivity(composed, name(other), true, false), caseOnly) << other;
        EXPECT_EQ(VxNameIsEqualToWithSensitivity(composed, name(other), false, true), formOnly) << other;
        EXPECT_FALSE(VxNameIsEqualToWithSensitivity(composed, name(other), true, true)) << other;
    }
}

TEST(Names, OnlyPlainDecimalTextIsAnIndex)
{
    for (const int32_t index : {0, 7, -7, 1024, INT32_MAX, INT32_MIN}) {
        VxOwnedName made;
        ASSERT_TRUE(VxNameCreateWithIndex(index, made.out()));
        EXPECT_EQ(made.get(), name(std::to_string(index)).get());
        EXPECT_TRUE(VxNameIsIndex(made) && VxNameGetIndex(made) == index);
        EXPECT_EQ(VxNameHashIndex(index), VxValueHash(made));
    }
    // Only the spelling that printing the integer would give counts, so a sign on zero, a leading
    // zero, a plus or a space disqualifies the text. 2147483648 and -2147483649 lie one beyond
    // either end of the range.
    for (const char* text : {"", "-", "-0", "07", "+7", " 7", "7.0", "2147483648", "-2147483649", "99999999999"})
        EXPECT_FALSE(VxNameIsIndex(name(text))) << text;
}

// An integer key is hashed from its digits without a name, and must land where its name's text would.
TEST(Names, AnIndexHashesAsItsText)
{
    std::vector<int32_t> keys = {0, 9, 10, 99, 100, 999, 1000, -1, -10, -99, -100, INT32_MAX, INT32_MIN, INT32_MIN + 1};
    // The cubes reach 27,000,000,000 in 64 bits, and the cast keeps their low 32 bits, which
    // scatters keys over the whole range.
    for (int64_t index = -3000; index <= 3000; index += 7)
        keys.push_back(static_cast<int32_t>(index * index * index));
    // Every number of up to five digits, and those about each power of ten, where the digits hashed at once end.
    for (int32_t index = -99999; index <= 99999; ++index)
        keys.push_back(index);
    // The power is 64 bits wide so that the step after 1,000,000,000 ends the loop instead of
    // overflowing. The largest key, 2,000,000,037, still fits in 32 bits.
    for (int64_t power = 100000; power <= INT32_MAX; power *= 10) {
        for (const int64_t near : {power - 1, power, power + 1, power + 99, power * 2 + 37})
            keys.insert(keys.end(), {static_cast<int32_t>(near), static_cast<int32_t>(-near)});
    }
    for (const int32_t key : keys) {
        EXPECT_EQ(VxNameHashIndex(key),
                  VxUnicodeHash(VxTextView(std::string_view(std::to_string(key))), VxStringOptions::CaselessNormalized))
            << key;
    }
    const std::u16string wide = u"-4096";
    EXPECT_EQ(VxNameIndexSpelledBy(VxTextView(wide.data(), uint32_t(wide.size()))), -4096);
    // U+0660 is a decimal digit in Unicode, but only the ASCII digits spell an index.
    const std::u16string notDigits = u"4\u0660";
    EXPECT_EQ(VxNameIndexSpelledBy(VxTextView(notDigits.data(), uint32_t(notDigits.size()))), std::nullopt);
}

TEST(Names, StayUniqueWhileTheTableGrowsAndShrinks)
{
    constexpr int kCount = 20'000;
    std::vector<VxOwnedName> names;
    names.reserve(kCount);
    for (int number = 0; number < kCount; ++number)
        names.push_back(name("word" + std::to_string(number)));
    // Drops all but word0 to word49. Those must keep their identity while the others leave the
    // table, and word50 is the first that must be gone.
    names.resize(50);
    for (size_t number = 0; number < names.size(); ++number)
        EXPECT_EQ(name("word" + std::to_string(number)).get(), names[number].get());
    EXPECT_EQ(VxNameLookup(VxSTR("word50")), nullptr);
}
