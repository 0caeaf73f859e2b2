/*
 * Tests how text is divided into chunks such as lines, items, words, sentences and characters. The
 * first tests convert between code-unit ranges and ranges counted in larger units, the next
 * resolve chunk numbers, and the rest walk, search and count chunks through iterators. Code-unit
 * offsets start at zero while chunk numbers start at one, with negative numbers counting from the
 * end. Most tests are tables whose expected ranges can be checked by counting units in the text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "foundation/foundation.h"
#include "foundation/text_chunks.h"
#include "foundation/unicode/locale.h"
#include "foundation/unicode/native_charset.h"
#include "foundation/unicode/properties.h"
#include "tests/support/sample_strings.h"

namespace {

using enum VxTextChunkType;

// Stands in the tables for a call that returned false; no successful call in them is expected to
// give this range.
constexpr VxRange kRefused{UINT32_MAX, UINT32_MAX};

TEST(IndexMapping, CountsCodepointsAndGraphemes)
{
    // Five units: the emoji takes two, then come the letter, its accent and "x". That makes four
    // codepoints and three graphemes, which start at units 0, 2 and 4.
    const VxOwnedString text = stringOf(u"\U0001F600e\u0301x");
    EXPECT_EQ(VxStringMapCodepointIndices(text, {1, 2}), (VxRange{2, 2}));
    // A start past the end is clamped to the end with nothing left to cover, and a length that is
    // too great, as in {2, 9} below, stops at the end.
    EXPECT_EQ(VxStringMapCodepointIndices(text, {UINT32_MAX, UINT32_MAX}), (VxRange{5, 0}));
    EXPECT_EQ(VxStringMapGraphemeIndices(text, {1, 1}), (VxRange{2, 2}));
    EXPECT_EQ(VxStringMapGraphemeIndices(text, {2, 9}), (VxRange{4, 1}));
    EXPECT_EQ(VxStringUnmapGraphemeIndices(text, kVxWholeRange), (VxRange{0, 3}));
    // The range starts between the letter and its accent. The three units before it count as two
    // graphemes, and its own two units as two more.
    EXPECT_EQ(VxStringUnmapGraphemeIndices(text, {3, 2}), (VxRange{2, 2}));

    VxRange range;
    EXPECT_TRUE(VxStringUnmapIndices(text, VxCharUnitKind::Codepoint, {1, 3}, range));
    EXPECT_EQ(range, (VxRange{1, 2}));
    // Unlike the calls above, this one refuses a range that runs past the end instead of clamping
    // it.
    EXPECT_FALSE(VxStringUnmapIndices(text, VxCharUnitKind::Codepoint, {2, UINT32_MAX}, range));
    // Where each unit is a grapheme of its own, the range passes through unchanged, even beyond
    // the end of the text.
    EXPECT_TRUE(VxStringMapIndices(stringOf(u"\u0416"), VxCharUnitKind::Grapheme, {10, 5}, range));
    EXPECT_EQ(range, (VxRange{10, 5}));

    constexpr uint32_t kNone = kVxNoGraphemeBreak;
    // Only inner boundaries are reported. From 4 the next would be the end at 5, and from 2 the
    // previous would be the start at 0, so both give none.
    const uint32_t next[] = {2, 2, 4, 4, kNone, kNone}, previous[] = {kNone, kNone, kNone, 2, 2, 4};
    for (uint32_t index = 0; index <= 5; ++index) {
        EXPECT_EQ(VxStringNextGraphemeBreak(text, index), next[index]);
        EXPECT_EQ(VxStringPreviousGraphemeBreak(text, index), previous[index]);
    }
}

// U+200D clings to what stands before it, and it joins what follows only when a pictograph came
// first, with nothing but modifiers or marks between. In the fifth case the man, skin tone, mark,
// joiner and woman take 2 + 2 + 1 + 1 + 2 = 8 units, so the one boundary lies before the "x".
TEST(IndexMapping, JoinsAPictographAfterU200DOnlyInAnEmojiSequence)
{
    // Each text with the code-unit offsets of its inner boundaries, which both directions of stepping must find.
    const std::pair<std::u16string_view, std::vector<uint32_t>> cases[] = {
        {u"\u200D\u231A", {1}},
        {u"a\u200D\U0001F6D1", {2}},
        {u"a\u200D\u2701", {2}},
        {u"\U0001F468\u200D\U0001F469", {}},
        {u"\U0001F468\U0001F3FB\u0308\u200D\U0001F469x", {8}},
        {u"\u231A\u200D\u231A\u200D\U0001F6D1", {}},
        {u"\U0001F6D1a\u200D\U0001F6D1", {2, 4}},
    };
    for (const auto& [units, inner] : cases) {
        const VxOwnedString text = stringOf(units);
        std::vector<uint32_t> forwards, backwards, tested;
        // The start and the end are not reported as breaks, so both loops collect the inner
        // offsets alone and can be compared with the same list.
        for (uint32_t index = 0; (index = VxStringNextGraphemeBreak(text, index)) != kVxNoGraphemeBreak;)
            forwards.push_back(index);
        for (uint32_t index = VxStringGetLength(text);
             (index = VxStringPreviousGraphemeBreak(text, index)) != kVxNoGraphemeBreak;)
            backwards.insert(backwards.begin(), index);
        for (uint32_t index = 1; index < VxStringGetLength(text); ++index) {
            if (VxStringIsGraphemeClusterBoundary(text, index))
                tested.push_back(index);
        }
        EXPECT_EQ(forwards, inner) << VxStringConvertToUTF8(text);
        EXPECT_EQ(backwards, inner) << VxStringConvertToUTF8(text);
        EXPECT_EQ(tested, inner) << VxStringConvertToUTF8(text);
    }
}

TEST(IndexMapping, CountsTrueWordsAndSentences)
{
    // Mapping and unmapping have the same signature for words and sentences, so one helper serves
    // all four and turns a refusal into a range that can be compared.
    const auto map = [](auto mapping, VxRange range) {
        VxRange result;
        return mapping(VxSTR("One, two 3. Bye now."), kVxBasicLocale, range, result) ? result : kRefused;
    };
    // The words start at 0, 5, 9, 12 and 16, punctuation left out. Two words from the second run
    // from "two" at 5 to the end of "3" at 10, hence a length of 5.
    EXPECT_EQ(map(VxStringMapTrueWordIndices, {1, 2}), (VxRange{5, 5}));
    EXPECT_EQ(map(VxStringMapTrueWordIndices, {3, 9}), (VxRange{12, 7}));
    EXPECT_EQ(map(VxStringMapTrueWordIndices, {5, 1}), (VxRange{20, 0}));
    // The range ends at 13, inside "Bye", which is not counted. The next range would end at 21 in
    // a text of 20 units and is refused.
    EXPECT_EQ(map(VxStringUnmapTrueWordIndices, {5, 8}), (VxRange{1, 2}));
    EXPECT_EQ(map(VxStringUnmapTrueWordIndices, {5, 16}), kRefused);
    // A sentence keeps the space after it, so the first one covers units 0 to 11 and the second
    // begins at 12.
    EXPECT_EQ(map(VxStringMapSentenceIndices, {0, 1}), (VxRange{0, 12}));
    EXPECT_EQ(map(VxStringMapSentenceIndices, {1, UINT32_MAX}), (VxRange{12, 8}));
    EXPECT_EQ(map(VxStringMapSentenceIndices, {7, 1}), (VxRange{20, 0}));
    // Three units of the second sentence are enough for it to count.
    EXPECT_EQ(map(VxStringUnmapSentenceIndices, {12, 3}), (VxRange{1, 1}));
    EXPECT_EQ(map(VxStringUnmapSentenceIndices, {0, 20}), (VxRange{0, 2}));
}

TEST(ChunkNumbers, ResolveAgainstTenChunks)
{
    // The first flag makes the rules strict; the second then admits zero as a number, and the
    // third admits the number one past the last chunk.
    constexpr VxChunkRules loose{}, strict{true}, zero{true, true}, pastEnd{true, false, true};
    struct Case {
        int32_t first, last;
        VxChunkRules rules;
        VxRange result;
    };
    // Loose rules accept any pair: 5 to 4 is an empty range at offset 4, and 20 to 30 keeps its
    // place beyond the ten chunks. Strict rules refuse ends in the wrong order and numbers outside
    // 1 to 10, where -3 to -1 means 8 to 10. With one past the end allowed, 8 to 11 gives four
    // chunks from offset 7, but 12 is still too far.
    const Case ranges[] = {
        {3, 5, loose, {2, 3}},     {-3, -1, loose, {7, 3}},   {0, 2, loose, {0, 2}},
        {5, 4, loose, {4, 0}},     {20, 30, loose, {19, 11}}, {INT32_MIN, INT32_MAX, loose, {0, INT32_MAX}},
        {0, 2, strict, kRefused},  {0, 2, zero, {0, 2}},      {8, 10, strict, {7, 3}},
        {8, 11, strict, kRefused}, {8, 11, pastEnd, {7, 4}},  {8, 12, pastEnd, kRefused},
        {5, 4, strict, kRefused},  {20, 5, strict, kRefused}, {0, 11, zero, kRefused},
    };
    const VxStringRef text = VxSTR("0123456789");
    VxRange result;
    for (const Case& test : ranges) {
        EXPECT_EQ(VxChunkResolveCodeunitRange(text, kVxWholeRange, test.first, test.last, test.rules, result)
                      ? result
                      : kRefused,
                  test.result)
            << test.first << " to " << test.last;
    }
    // Loosely, zero and anything before the first chunk give an empty range at the start.
    // Strictly, 11 is refused unless one past the end is allowed, when it gives the chunk at
    // offset 10.
    const Case indices[] = {
        {-1, 0, strict, {9, 1}},  {0, 0, loose, {0, 0}},     {-20, 0, loose, {0, 0}},   {0, 0, strict, kRefused},
        {-12, 0, zero, kRefused}, {11, 0, strict, kRefused}, {11, 0, pastEnd, {10, 1}}, {12, 0, pastEnd, kRefused},
    };
    for (const Case& test : indices)
        EXPECT_EQ(VxChunkResolveCodeunitIndex(text, kVxWholeRange, test.first, test.rules, result) ? result : kRefused,
                  test.result)
            << test.first;

    // The range is cut to the three units from 7 to 9, and -1 names the last of them. The result
    // counts from the start of the range, not of the text, hence offset 2.
    EXPECT_TRUE(VxChunkResolveCodeunitIndex(text, {7, 9}, -1, strict, result));
    EXPECT_EQ(result, (VxRange{2, 1}));
    // Here the result is in characters: the letter with its accent is the first, so "x" is at 1
    // although its unit offset is 2.
    EXPECT_TRUE(VxChunkResolveCharIndex(stringOf(u"e\u0301x"), kVxWholeRange, -1, strict, result));
    EXPECT_EQ(result, (VxRange{1, 1}));
}

// Native where the text allows it, unless asked for two-byte units.
auto iterate(VxTextChunkType type, std::u16string_view text, VxRange range = kVxWholeRange, bool wide = false)
{
    // Every kind of chunk gets the same delimiters. Case and composed form are ignored in
    // comparing, which the searches below depend on.
    return VxChunkCreateTextChunkIterator(wide ? wideStringOf(text) : stringOf(text), range, type, kVxLineEndString,
                                          kVxCommaString, VxStringOptions::CaselessNormalized);
}

// Each chunk, followed by a bar.
std::u16string remainingChunks(VxTextChunkIterator& iterator)
{
    std::u16string chunks;
    // The iterator stands before the first chunk until it is advanced, so each copy follows a
    // successful step. A caller that has already stepped gets only what is left.
    for (VxOwnedString chunk; iterator.next() && iterator.copyString(chunk.out());)
        chunks += unitsOf(chunk) + u'|';
    return chunks;
}

TEST(ChunkIterators, WalkEveryKind)
{
    struct Case {
        VxTextChunkType type;
        std::u16string_view text, chunks;
        VxRange range = kVxWholeRange;
    };
    // A delimiter at the end closes the last chunk and adds no empty one, so "a\n\nb\n" has three
    // lines. A range cuts chunks at its edges: {3, 3} of "a,bc,de" sees "c,d". A quoted word may
    // hold spaces, but a line feed ends it, and a missing closing quote lets it run to the end.
    // Unlike in a grapheme, a carriage return and line feed are two characters here.
    const Case cases[] = {
        {Line, u"a\n\nb\n", u"a||b|"},
        {Paragraph, u"\n", u"|"},
        {Line, u"", u""},
        {Item, u"a,bc,de", u"c|d|", {3, 3}},
        {Word, u"  a \"b c\"d\u00A0e ", u"a|\"b c\"|d|e|"},
        {Word, u"\"a b\nc\" \"d e", u"\"a b\n|c\"|\"d e|"},
        {Word, u"ab cd", u"b|c|", {1, 3}},
        {Word, u"\t\"\"x  \"\" ", u"\"\"|x|\"\"|"},
        {Word, u" a\u00A0 b\t", u"a|", {0, 4}},
        {Word, u" a\u00A0 bc\t", u"a|b|", {0, 5}},
        {TrueWord, u"  a, b!", u"a|b|"},
        {Sentence, u"One. Two. Three.", u"Two. |Three.|", {5, UINT32_MAX}},
        {Character, u"e\u0301\r\n\U0001F600", u"e\u0301|\r|\n|\U0001F600|"},
        {Codepoint, u"e\u0301\U0001F600", u"e|\u0301|\U0001F600|"},
        {Character, u"abc", u"b|c|", {1, 9}},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(remainingChunks(*iterate(test.type, test.text, test.range)), test.chunks);
        // Counting uses a new iterator, because the one above has been walked to its end. The
        // expected number is that of the bars.
        EXPECT_EQ(iterate(test.type, test.text, test.range)->countChunks(), std::ranges::count(test.chunks, u'|'));
        // Native words are found by a loop of their own.
        if (test.type == Word) {
            EXPECT_EQ(remainingChunks(*iterate(test.type, test.text, test.range, true)), test.chunks) << "wide";
        }
    }
    EXPECT_EQ(iterate(Token, u"a"), nullptr);
}

TEST(ChunkIterators, TellWhatIsAmongTheChunks)
{
    struct Case {
        VxTextChunkType type;
        std::u16string_view text, needle;
        bool among;
    };
    // A needle with delimiters in it must match a run of whole items. In "ba,a,a" the first "a,a"
    // begins inside "ba", so the search has to go on to the one that starts at an item. An empty
    // needle needs an empty item, which "a,,b" has but "a,b," does not. Words take no such runs,
    // so "a b" is not among them.
    const Case cases[] = {
        {Item, u"ab,B", u"b", true},
        {Item, u"ab,bc", u"b", false},
        {Item, u"a,b,c", u"b,c", true},
        {Item, u"ba,a,a", u"a,a", true},
        {Item, u"a,,b", u"", true},
        {Item, u"a,b,", u"", false},
        {Item, u"", u"", false},
        {Word, u"a b", u"B", true},
        {Word, u"a b", u"a b", false},
        {Codeunit, u"abc", u"bc", true},
        {Character, u"e\u0301x", u"\u00E9", true},
    };
    for (const Case& test : cases)
        EXPECT_EQ(iterate(test.type, test.text)->isAmong(stringOf(test.needle)), test.among) << &test - cases;
}

TEST(ChunkIterators, NumberTheChunkThatHoldsANeedle)
{
    constexpr uint32_t kAll = VxTextChunkIterator::kNoLimit;
    struct Case {
        VxTextChunkType type;
        std::u16string_view text, needle;
        uint32_t skip, limit;
        bool whole;
        uint32_t number;
    };
    // The number counts from the first chunk after those skipped, so "b" in the second paragraph
    // is 2, or 1 when one is skipped. Zero means not found, be it beyond the limit or after too
    // many skipped. Asking for whole chunks passes over "cb" and moves the answer from 2 to 3.
    const Case cases[] = {
        {Paragraph, u"a\nb", u"b", 0, kAll, false, 2},    {Paragraph, u"a\nb", u"b", 1, kAll, true, 1},
        {Paragraph, u"a\nb", u"b", 2, kAll, false, 0},    {Paragraph, u"a\nb", u"b", 0, 1, false, 0},
        {Paragraph, u"abc\nab", u"ab", 0, kAll, true, 2}, {Word, u"a cb b", u"b", 0, kAll, false, 2},
        {Word, u"a cb b", u"b", 0, kAll, true, 3},        {Word, u"a cb b", u"b", 0, 2, true, 0},
        {Codeunit, u"abc", u"c", 1, kAll, false, 2},      {Codeunit, u"abc", u"c", 0, 2, false, 0},
        {Codeunit, u"abc", u"bc", 0, kAll, true, 0},      {Codeunit, u"abc", u"a", 9, kAll, false, 0},
    };
    for (const Case& test : cases)
        EXPECT_EQ(iterate(test.type, test.text)->chunkOffset(stringOf(test.needle), test.skip, test.limit, test.whole),
                  test.number)
            << &test - cases;
}

TEST(ChunkIterators, FollowANewDelimiterButNotAChangedText)
{
    const VxOwnedString text = mutableStringOf(u"a--bXc--d");
    const auto items = VxChunkCreateTextChunkIterator(text, kVxWholeRange, Item, kVxLineEndString, VxSTR("--"),
                                                      VxStringOptions::Exact);
    // The first step has taken "a" and its delimiter. Emptying the text now must not matter, since
    // the iterator goes on over the text as it was.
    ASSERT_TRUE(items->next() && VxStringRemove(text, kVxWholeRange));
    items->setDelimiter(VxSTR("x"));
    items->setOptions(VxStringOptions::Caseless);
    // The new delimiter "x" matches the "X" only because case is now ignored, and the old "--" has
    // become ordinary text within the last item.
    EXPECT_EQ(remainingChunks(*items), u"b|c--d|");
}

// A word of native text is the longest run of characters that are not white space, and one that begins with a quote
// is left to the general way. Ranges of every length up to a few lines, each at the very end of its block so that a
// read past the range is caught, of characters drawn mostly from those that part words: each must be found as a plain
// walk over the characters finds it, alone or as one of a pair of words of the range.
TEST(ChunkIterators, FindNativeWordsAsAPlainWalkDoes)
{
    const auto isSpace = [](VxNativeChar unit) { return VxUnicodeIsWhitespace(VxUnicodeCharMapFromNative(unit)); };
    // The word after `skip` others as the walk finds it, or nullopt for a quoted one.
    const auto walk = [&](const std::vector<VxNativeChar>& chars, VxRange range,
                          uint32_t skip) -> std::optional<VxRange> {
        uint32_t at = range.offset;
        for (uint32_t word = 0;; ++word) {
            while (at < range.end() && isSpace(chars[at]))
                ++at;
            // With too few words the walk gives an empty range at the end, which counts as found.
            if (at == range.end())
                return VxRange{range.end(), 0};
            // A quoted word ends the walk even when it is one of those to be skipped, since where
            // it ends would decide where the next begins.
            if (chars[at] == '"')
                return std::nullopt;
            const uint32_t start = at;
            while (at < range.end() && !isSpace(chars[at]))
                ++at;
            if (word == skip)
                return VxRange{start, at - start};
        }
    };
    const VxNativeChar common[] = {' ', ' ', '\t', '\n', '"',  'a',  'b',  'x',
                                   ',', '!', 0x00, 0x1F, 0x7F, 0x80, 0xA0, 0xCA};
    // The fixed seed makes every run draw the same texts, so the round number in a failure is
    // enough to find it again.
    std::mt19937 random(11);
    for (int round = 0; round < 20000; ++round) {
        const uint32_t offset = random() % 5;
        const uint32_t length = random() % 80;
        std::vector<VxNativeChar> chars(offset + length);
        for (VxNativeChar& unit : chars)
            unit = random() % 4 == 0 ? VxNativeChar(random() % 256) : common[random() % std::size(common)];
        const VxRange range{offset, length};
        const uint32_t skip = random() % 8;
        // Starts as a range that no walk can give, so a call that reports success without filling
        // it in will fail the comparison.
        VxRange found{UINT32_MAX, UINT32_MAX};
        const bool isFound = VxChunkFindNativeWordIn(chars.data(), range, skip, found);
        const std::optional<VxRange> expected = walk(chars, range, skip);
        ASSERT_EQ(isFound, expected.has_value()) << "round " << round;
        if (expected) {
            ASSERT_EQ(found, *expected) << "round " << round;
        }
        // Drawn on its own, so the second word may come before the first, after it, or be the same
        // one.
        const uint32_t otherSkip = random() % 8;
        const std::optional<VxRange> other = walk(chars, range, otherSkip);
        VxRange first{UINT32_MAX, UINT32_MAX};
        VxRange second{UINT32_MAX, UINT32_MAX};
        const bool isPair = VxChunkFindNativeWordPairIn(chars.data(), range, skip, otherSkip, first, second);
        // The pair is found only if both words are, so one quoted word on the way to either sends
        // the whole pair to the general way.
        ASSERT_EQ(isPair, expected && other) << "round " << round;
        if (isPair) {
            ASSERT_EQ(first, *expected) << "round " << round;
            ASSERT_EQ(second, *other) << "round " << round;
        }
    }
}

} // namespace
