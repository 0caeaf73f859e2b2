/*
 * Checks how strings are compared, hashed, searched, replaced, matched against wildcards and cut
 * at delimiters under the four options, which combine case folding and normalisation. Two strings
 * equal under an option must also hash alike under it, and the storage form, native or wide, must
 * not change what is found. Tables hold the chosen cases, while one test compares the search with
 * a simple model on random text. Ranges and offsets are expected in units of the text as stored,
 * even where matching works on a folded or composed form.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "foundation/foundation.h"
#include "tests/support/sample_strings.h"

namespace {

using enum VxStringOptions;

// Stands for a failed search, so that one comparison covers both the outcome and the place.
constexpr VxRange kNotFound{UINT32_MAX, 0};

VxRange found(VxStringRef text, VxStringRef needle, VxStringOptions options, VxRange range = kVxWholeRange)
{
    VxRange match;
    return VxStringFind(text, range, needle, options, match) ? match : kNotFound;
}

TEST(StringEquality, FollowsTheOptionsWhetherOrNotAnalysed)
{
    struct Case {
        std::u16string_view left, right;
        // Lists the option values under which the pair is equal, one digit each: 0 exact, 1
        // normalized, 2 caseless, 3 both. "13" thus means equal once normalized, whatever the case
        // rule.
        std::string_view equalUnder;
    };
    const Case cases[] = {
        {u"abc", u"abc", "0123"},
        {u"AB\u00C4", u"ab\u00E4", "23"},
        {u"e\u0301", u"\u00E9", "13"},
        {u"E\u0301", u"\u00E9", "3"},
        {u"\u03C9", u"\u03A9", "23"},
        {u"\u03BC", u"\u00B5", "23"},
        {u"\u0131", u"I", ""},
        {u"\U00010400", u"\U00010428", "23"},
        {u"\u1112\u1161\u11AB", u"\uD55C", "13"},
        {u"", u"a", ""},
        {u"ab", u"abc", ""},
        {u"n3", u"n5", ""},
        {u"", u"", "0123"},
        {u"Sixteen letters!", u"sIXTEEN LETTERS!", "23"},
        {u"Seventeen letters", u"sEVENTEEN LETTERS", "23"},
        {u"Seventeen letters", u"Seventeen letterz", ""},
    };
    for (const Case& test : cases) {
        for (const auto make : {stringOf, wideStringOf}) {
            const VxOwnedString left = make(test.left), right = stringOf(test.right);
            // The second pass runs after VxStringIsTrivial has looked at the left string, and must
            // give the same answers as the first.
            for (int pass = 0; pass < 2; ++pass, VxStringIsTrivial(left)) {
                for (const VxStringOptions options : kAllStringOptions) {
                    const bool equal = test.equalUnder.find(char('0' + int(options))) != std::string_view::npos;
                    SCOPED_TRACE(VxStringConvertToUTF8(left) + " under " + std::to_string(int(options)));
                    EXPECT_EQ(VxStringIsEqualTo(left, right, options), equal);
                    EXPECT_EQ(VxStringCompareTo(right, left, options) == 0, equal);
                    // Unequal pairs must also differ in hash. Hashes can collide, so a new row
                    // with unequal strings might fail here although the comparison is right.
                    EXPECT_EQ(VxStringHash(left, options) == VxStringHash(right, options), equal);
                }
            }
        }
    }
}

// Native text is hashed by a way of its own where it is all ASCII, two characters at a time.
TEST(StringHash, IsTheSameForNativeAndWideTextOfAnyLength)
{
    const std::u16string letters = u"wOrD7-x\tZ_aBcDeFgHiJ";
    for (size_t length = 0; length <= letters.size(); ++length) {
        // The first text is pure ASCII, of even and odd length from 0 to 20, so a last character
        // without a partner is covered. The second ends in a character outside ASCII.
        for (const std::u16string& text : {letters.substr(0, length), letters.substr(0, length) + u"\u00E9"}) {
            for (const VxStringOptions options : kAllStringOptions)
                EXPECT_EQ(VxStringHash(stringOf(text), options), VxStringHash(wideStringOf(text), options)) << length;
        }
    }
}

// The order of array keys, and so of much stored data, rests on these values.
TEST(StringHash, KeepsItsValues)
{
    EXPECT_EQ(VxStringHash(kVxEmptyString, Exact), 0x811C9DC5);
    EXPECT_EQ(VxStringHash(VxSTR("Key"), CaselessNormalized), 0x47EAA05Au);
    EXPECT_EQ(VxStringHash(stringOf(u"K\u00E9\u20AC"), Exact), 0x8C40EA5Bu);
    // Only the low 16 bits of a code point reach the hash: 0x1F600 gives F600. Equal hashes
    // therefore do not prove equal strings.
    EXPECT_EQ(VxStringHash(stringOf(u"\U0001F600"), Exact), VxStringHash(stringOf(u"\uF600"), Exact));
}

TEST(StringOrder, IsByByteForNativeTextOnly)
{
    EXPECT_GT(VxStringCompareTo(VxSTR("abc"), VxSTR("ab"), Exact), 0);
    EXPECT_LT(VxStringCompareTo(VxSTR("B"), VxSTR("a"), Exact), 0);
    EXPECT_GT(VxStringCompareTo(VxSTR("B"), VxSTR("a"), Caseless), 0);
    EXPECT_LT(VxStringCompareTo(stringOf(u"\u00E9"), stringOf(u"\u00A9"), Exact), 0);
    EXPECT_GT(VxStringCompareTo(wideStringOf(u"\u00E9"), stringOf(u"\u00A9"), Exact), 0);
    // Wide text is ordered by code point. By units the result would be the opposite, as the pair
    // starts with D83D, which is less than FFFD.
    EXPECT_GT(VxStringCompareTo(stringOf(u"\U0001F600"), stringOf(u"\uFFFD"), Exact), 0);
}

TEST(StringSearch, AgreesWithAPlainSearchInEveryStorageForm)
{
    std::mt19937 random(1);
    // Six characters make matches frequent. None is a combining mark, so normalisation changes
    // nothing and a plain find can serve as the model.
    const auto randomText = [&](size_t length) {
        std::u16string text;
        while (text.size() < length)
            text += u"aAb,\u00E9\u00C9"[random() % 6];
        return text;
    };
    // Folds just the two capitals that randomText can produce; a new capital in its alphabet needs
    // a line here too.
    const auto comparable = [](std::u16string text, VxStringOptions options) {
        if (VxStringOptionsFoldCase(options)) {
            std::ranges::replace(text, u'A', u'a');
            std::ranges::replace(text, u'\u00C9', u'\u00E9');
        }
        return text;
    };
    for (int round = 0; round < 3000; ++round) {
        const std::u16string text = randomText(random() % 70), needle = randomText(1 + random() % 3);
        const VxStringOptions options = kAllStringOptions[random() % 4];
        const VxRange range{uint32_t(random() % 8), uint32_t(random() % 90)};
        const VxOwnedString string = (random() % 2 ? stringOf : wideStringOf)(text);
        const VxOwnedString wanted = (random() % 4 ? stringOf : wideStringOf)(needle);

        // The random range may start or end beyond the text. It has to be clamped first, since
        // substr throws if its offset is past the end.
        const VxRange inside = range.clampedTo(uint32_t(text.size()));
        const std::u16string part = comparable(text.substr(inside.offset, inside.length), options);
        const std::u16string pattern = comparable(needle, options);
        uint32_t count = 0;
        // Matches are counted without overlap, so the search resumes behind the one just found.
        // The needle has at least one character, without which the loop would not advance.
        for (size_t at = part.find(pattern); at != part.npos; at = part.find(pattern, at + pattern.size()))
            ++count;

        uint32_t first = 0, last = 0, matched = 0;
        ASSERT_EQ(VxStringCount(string, range, wanted, options), count);
        ASSERT_EQ(VxStringFirstIndexOfStringInRange(string, wanted, range, options, first), count != 0);
        ASSERT_EQ(VxStringLastIndexOfStringInRange(string, wanted, range, options, last), count != 0);
        ASSERT_EQ(VxStringSharedPrefix(string, range, wanted, options, matched), part.starts_with(pattern));
        ASSERT_EQ(VxStringSharedSuffix(string, range, wanted, options, matched), part.ends_with(pattern));
        // The model's places mean something only if there was a match. The last one is sought from
        // the end and may overlap a counted one: "aa" in "aaa" counts once, with first 0 and last
        // 1.
        if (count != 0) {
            ASSERT_EQ(first, inside.offset + part.find(pattern));
            ASSERT_EQ(last, inside.offset + part.rfind(pattern));
        }
    }
}

// A short text is searched for one character another way than a long one; both find what the characters' cases say,
// even for a character whose other case is not the lower case of either (a dotless i and its capital).
TEST(StringSearch, FindsOneCharacterAlikeInShortAndLongText)
{
    const std::string filler(40, '0');
    for (int needle = 1; needle < 256; ++needle) {
        // The filler is made of this character, so the long text would match where the short one
        // does not.
        if (needle == '0')
            continue;
        for (int other = 1; other < 256; ++other) {
            const char character = static_cast<char>(other);
            const VxOwnedString wanted = VxStringFromNative(std::string(1, static_cast<char>(needle)));
            const VxOwnedString shortText = VxStringFromNative(std::string(1, character));
            const VxOwnedString longText = VxStringFromNative(character + filler);
            ASSERT_EQ(found(shortText, wanted, Caseless), found(longText, wanted, Caseless)) << needle << ' ' << other;
        }
    }
}

TEST(StringSearch, ReportsUnitsOfTheStoredText)
{
    // The units are e 0, accent 1, e 2, accent 3, x 4, the surrogate pair 5 and 6, e 7, and two
    // marks 8 and 9. The two-character needle below therefore matches three units, {2, 3}. A bare
    // e is not found, as each one forms a character with its accent, and half of the pair is not
    // found either.
    const VxOwnedString text = stringOf(u"e\u0301e\u0301x\U0001F600e\u0301\u0302");
    EXPECT_EQ(found(text, stringOf(u"\u00C9X"), CaselessNormalized), (VxRange{2, 3}));
    EXPECT_EQ(found(text, stringOf(u"\U0001F600\u00E9"), Normalized), (VxRange{5, 4}));
    EXPECT_EQ(found(text, stringOf(u"e"), Normalized), kNotFound);
    EXPECT_EQ(found(text, stringOf(u"\xD83D"), Exact), kNotFound);
    EXPECT_EQ(found(text, kVxEmptyString, Exact), kNotFound);
    EXPECT_EQ(found(stringOf(u"plain cafe\u0301"), stringOf(u"\u00E9"), Normalized), (VxRange{9, 2}));
    EXPECT_EQ(found(stringOf(u"caf\u00E9s"), stringOf(u"e\u0301"), Normalized), (VxRange{3, 1}));
    EXPECT_EQ(VxStringCount(text, kVxWholeRange, stringOf(u"\u00E9"), Normalized), 3u);
    EXPECT_EQ(VxStringCountChar(text, kVxWholeRange, U'\U0001F600', Exact), 1u);
    EXPECT_EQ(VxStringCountChar(text, kVxWholeRange, U'\uF600', Exact), 0u);

    uint32_t offset = 0;
    // Given 5, the search passes over the match at 7 and reports the one at 2.
    EXPECT_TRUE(VxStringLastIndexOfChar(text, U'\u00C9', 5, CaselessNormalized, offset));
    EXPECT_EQ(offset, 2u);
    // A character with no native byte must not be taken for the question mark that stands in for
    // it when encoding.
    EXPECT_FALSE(VxStringFirstIndexOfChar(VxSTR("what?"), U'\u0416', 0, Exact, offset));
    EXPECT_TRUE(VxStringBeginsWith(text, stringOf(u"\u00E9"), Normalized, &offset));
    // The prefix is measured in the text: two units, though the needle has one.
    EXPECT_EQ(offset, 2u);
}

TEST(StringSearch, NormalisesSegmentsOfAnyLength)
{
    // The dot below sorts before the acute accents in canonical order, so it has to move past all
    // 1000 of them before it can join the e as U+1EB9. A buffer of fixed size for one segment
    // would break this.
    const std::u16string marks(1000, u'\u0301');
    EXPECT_TRUE(VxStringIsEqualTo(stringOf(u"e" + marks + u"\u0323"), stringOf(u"\u1EB9" + marks), Normalized));
}

TEST(StringReplace, GoesOnAfterWhatMatched)
{
    struct Case {
        std::u16string_view text, pattern, replacement;
        VxStringOptions options;
        std::u16string_view result;
        bool native;
    };
    // After a match the search goes on behind it, so "aaa" gives "ba". An empty pattern replaces
    // nothing. The last column is the storage form afterwards: a wide pattern that is not found
    // leaves the text native, while the normalized rows end up wide even though EtE would fit.
    const Case cases[] = {
        {u"aaa", u"aa", u"b", Exact, u"ba", true},
        {u"aXbx", u"x", u"_", Caseless, u"a_b_", true},
        {u"abc", u"", u"x", Exact, u"abc", true},
        {u"a,b,", u",", u"", Exact, u"ab", true},
        {u"a,b", u",", u"\u0416", Exact, u"a\u0416b", false},
        {u"abc", u"\u0416", u"x", Exact, u"abc", true},
        {u"e\u0301te\u0301", u"\u00E9", u"E", Normalized, u"EtE", false},
        {u"\u00E9t\u00E9", u"e\u0301", u"E", Normalized, u"EtE", false},
    };
    for (const Case& test : cases) {
        const VxOwnedString string = mutableStringOf(test.text);
        ASSERT_TRUE(VxStringFindAndReplace(string, stringOf(test.pattern), stringOf(test.replacement), test.options));
        EXPECT_EQ(unitsOf(string), test.result);
        EXPECT_EQ(VxStringIsNative(string), test.native);
    }

    // The replacement is the string being changed, so its old content must be used: "a?b" becomes
    // "a?a?b". The step before it finds nothing, as the Cyrillic letter must not match the
    // question mark.
    const VxOwnedString string = mutableStringOf(u"a?b");
    ASSERT_TRUE(VxStringFindAndReplaceChar(string, U'\u0416', 'x', Exact));
    ASSERT_TRUE(VxStringFindAndReplace(string, VxSTR("b"), string, Exact));
    ASSERT_TRUE(VxStringFindAndReplaceChar(string, 'a', U'\u0301', Exact));
    EXPECT_FALSE(VxStringIsTrivial(string));
    ASSERT_TRUE(VxStringFindAndReplaceChar(string, 'b', U'\U0001F600', Exact));
    EXPECT_EQ(unitsOf(string), u"\u0301?\u0301?\U0001F600");
}

TEST(StringWildcard, MatchesTheWholeText)
{
    struct Case {
        std::u16string text, pattern;
        bool matches;
    };
    // A bracket right after the opening one, and a dash at either end, stand for themselves; a set
    // left open matches nothing. One ? takes a letter with its accent or a surrogate pair. The
    // last row would run far too long if each star were retried against the others.
    const Case cases[] = {
        {u"abc", u"A*c", true},
        {u"ac", u"a*c", true},
        {u"abd", u"a*c", false},
        {u"ac", u"a?c", false},
        {u"", u"**", true},
        {u"a", u"", false},
        {u"bx", u"[a-c]x", true},
        {u"bx", u"[!a-c]x", false},
        {u"dx", u"[!a-c]x", true},
        {u"]x", u"[]]x", true},
        {u"-", u"[a-]", true},
        {u"-", u"[-a]", true},
        {u"a", u"[ab", false},
        {u"a", u"[a-", false},
        {u"xaby", u"*[ab]?", true},
        {u"e\u0301\U0001F600", u"??", true},
        {std::u16string(1, 0), u"", false},
        {std::u16string(200, 'a'), u"*a*a*a*a*a*a*a*a*a*a*a*a*b", false},
    };
    for (const Case& test : cases) {
        const VxOwnedString pattern = stringOf(test.pattern);
        EXPECT_EQ(VxStringWildcardMatch(stringOf(test.text), kVxWholeRange, pattern, CaselessNormalized), test.matches)
            << VxStringConvertToUTF8(pattern);
    }
}

TEST(DelimitedText, BreaksWithoutAnEmptyLastChunk)
{
    using Ranges = std::vector<VxRange>;
    // A delimiter at the end opens no further chunk, but one at the start or two in a row give
    // empty chunks. Empty text still gives one.
    EXPECT_EQ(VxStringBreakIntoChunks(VxSTR(",a,,b,"), ',', Exact), (Ranges{{0, 0}, {1, 1}, {3, 0}, {4, 1}}));
    EXPECT_EQ(VxStringBreakIntoChunks(kVxEmptyString, ',', Exact), (Ranges{{0, 0}}));
    EXPECT_EQ(VxStringBreakIntoChunks(stringOf(u"a?\u0416"), '?', Exact), (Ranges{{0, 1}, {2, 1}}));

    VxOwnedString head, tail;
    ASSERT_TRUE(VxStringDivideAtChar(VxSTR("key=a=b"), '=', Exact, head.out(), tail.out()));
    EXPECT_EQ(unitsOf(head) + u'|' + unitsOf(tail), u"key|a=b");
    // An index past the end puts the whole text in the head and leaves the tail empty.
    ASSERT_TRUE(VxStringDivideAtIndex(VxSTR("key"), UINT32_MAX, head.out(), tail.out()));
    EXPECT_EQ(unitsOf(head) + u'|' + unitsOf(tail), u"key|");
}

TEST(DelimitedText, LocatesNeedlesAndRegions)
{
    const VxStringRef text = VxSTR("a--b--cb");
    const VxStringRef delimiter = VxSTR("--");
    // The skip counts chunks, not matches, while the index reported still counts from the first
    // chunk. Skipping 2 thus finds the b inside "cb" as index 2, at offset 7.
    const auto locate = [&](VxStringRef needle, uint32_t skip) {
        uint32_t index = 0;
        VxRange match, before, after;
        return VxStringDelimitedOffset(text, kVxWholeRange, needle, delimiter, skip, Caseless, index, &match, &before,
                                       &after)
                   ? std::tuple(index, match, before, after)
                   : std::tuple(0u, kNotFound, before, after);
    };
    EXPECT_EQ(locate(VxSTR("a"), 0), std::tuple(0u, VxRange{0, 1}, VxRange{0, 0}, VxRange{1, 2}));
    EXPECT_EQ(locate(VxSTR("B"), 0), std::tuple(1u, VxRange{3, 1}, VxRange{1, 2}, VxRange{4, 2}));
    EXPECT_EQ(locate(VxSTR("b"), 2), std::tuple(2u, VxRange{7, 1}, VxRange{4, 2}, VxRange{8, 0}));
    // Only the match is compared, so what the other ranges hold after a failure stays open.
    EXPECT_EQ(std::get<1>(locate(VxSTR("b"), 3)), kNotFound);

    EXPECT_EQ(VxStringForwardDelimitedRegion(text, kVxWholeRange, delimiter, 0, 2, Exact), (VxRange{0, 4}));
    // The range covers "--b--c", whose first chunk is empty. Skipping that one and asking for five
    // gives the two that are left with the delimiter between them, at offsets of the whole text.
    EXPECT_EQ(VxStringForwardDelimitedRegion(text, {1, 6}, delimiter, 1, 5, Exact), (VxRange{3, 4}));
    EXPECT_EQ(VxStringForwardDelimitedRegion(text, kVxWholeRange, delimiter, 3, 1, Exact), (VxRange{8, 0}));
    EXPECT_EQ(VxStringForwardDelimitedRegion(text, kVxWholeRange, delimiter, 1, 0, Exact), (VxRange{0, 0}));
}

TEST(DelimitedText, SplitsIntoArraysAndLists)
{
    using Entries = std::map<std::u16string, std::u16string>;
    // Entries go into a sorted map, so keys and values are checked but not the order of the array.
    const auto split = [](std::u16string_view text, std::u16string_view delimiter, VxStringRef keyDelimiter) {
        VxOwnedArray array;
        EXPECT_TRUE(VxStringSplit(stringOf(text), stringOf(delimiter), keyDelimiter, CaselessNormalized, array.out()));
        Entries entries;
        for (auto [key, value] : VxArrayEntries(array))
            entries[unitsOf(VxNameGetString(key))] = unitsOf(static_cast<VxStringRef>(value));
        return entries;
    };
    EXPECT_EQ(split(u"aXbxxcx", u"x", nullptr), (Entries{{u"1", u"a"}, {u"2", u"b"}, {u"3", u""}, {u"4", u"c"}}));
    EXPECT_EQ(split(u"ae\u0301b", u"\u00E9", nullptr), (Entries{{u"1", u"a"}, {u"2", u"b"}}));
    EXPECT_EQ(split(u"a,b", u"", nullptr), (Entries{{u"1", u"a,b"}}));
    EXPECT_EQ(split(u"", u",", nullptr), Entries{});
    // Each piece is divided at its first key delimiter, and a piece without one becomes a key with
    // an empty value. A repeated key takes the later value, and keys keep their case although the
    // delimiters are matched without it.
    EXPECT_EQ(split(u"x=1&z&X=2&x=3=4", u"&", VxSTR("=")), (Entries{{u"x", u"3=4"}, {u"X", u"2"}, {u"z", u""}}));

    VxOwnedProperList list;
    ASSERT_TRUE(VxStringSplitByDelimiter(VxSTR(",a,b,"), kVxCommaString, Exact, list.out()));
    VxOwnedString description;
    ASSERT_TRUE(VxValueCopyDescription(list, description.out()));
    EXPECT_EQ(unitsOf(description), uR"(["", "a", "b"])");
}

} // namespace
