/*
 * Checks small helpers of the engine, mostly by tables of an input and the result it must give.
 * The ring tests link letters that live on the stack and spell the ring out after a change, so
 * each step starts from the order the one before it left. The random test compares with the C
 * library's drand48 and therefore sets state that the whole process shares. Texts go in as UTF-8
 * and come back as UTF-8 for the comparison, except where native bytes are the point.
 */
#include "engine/core/util/math_helpers.h"
#include "engine/core/util/paths.h"
#include "engine/core/util/range_list.h"
#include "engine/core/util/ring_list.h"
#include "engine/core/util/value_helpers.h"
#include "engine/exec/network/url_io.h"
#include "engine/system/text_encodings.h"
#include "foundation/array.h"
#include "foundation/string.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <tuple>

namespace {

struct Letter : VxListNode {
    explicit Letter(char letter) : letter(letter) {}
    char letter;
};

std::string spelled(Letter* head)
{
    std::string word;
    for (const Letter* node : VxRing(head))
        word += node->letter;
    return word;
}

TEST(RingList, MovesWholeRings)
{
    Letter a('a'), b('b'), c('c'), d('d');
    Letter *head = nullptr, *other = nullptr;
    b.appendTo(head);
    a.insertTo(head);
    c.appendTo(other);
    d.appendTo(other);
    // The whole ring "cd" goes in behind a, not just its head, and b still closes the ring.
    a.append(other);
    EXPECT_EQ(spelled(head), "acdb");
    b.moveToFront(head);
    EXPECT_EQ(spelled(head), "bacd");
    // Cuts one ring in two: b and a close up, and c and d form a ring of their own, to be read
    // from c.
    b.splice(&c);
    EXPECT_EQ(spelled(head) + '|' + spelled(&c), "ba|cd");
    // Removing the head moves head on to the next node and leaves b as a ring of one. Removing the
    // last node makes head null.
    EXPECT_EQ(spelled(b.remove(head)), "b");
    EXPECT_EQ(head, &a);
    a.remove(head);
    EXPECT_EQ(head, nullptr);
}

TEST(RangeList, MergesRangesThatTouch)
{
    VxRangeList ranges;
    // {4, 6} comes last and touches both 3 and 7, so three ranges become one. 10 is missing, which
    // keeps the last range apart. INT32_MAX has no successor in 32 bits, so a test for touching
    // must not add 1 to it.
    for (const auto [first, last] : {VxIntegerRange{7, 9}, {1, 3}, {11, INT32_MAX}, {4, 6}})
        VxUtilRangeListAdd(ranges, first, last);
    EXPECT_EQ(ranges, (VxRangeList{{1, 9}, {11, INT32_MAX}}));
    EXPECT_TRUE(VxUtilRangeListContains(ranges, 9));
    EXPECT_FALSE(VxUtilRangeListContains(ranges, 10));
}

TEST(MathHelpers, RandomNumbersFollowDrand48)
{
    for (const int32_t seed : {0, 42, -123456789}) {
        // The seed must be set before the reseed that takes it up. Both generators then advance
        // once a step, and their values must be equal to the last bit.
        Vxrandomseed = seed;
        VxUtilRandomReseed();
        srand48(seed);
        for (int step = 0; step < 5; ++step)
            EXPECT_EQ(VxUtilRandomReal(), drand48());
    }
}

TEST(MathHelpers, ReadsExtendedFloats)
{
    using Bytes = std::array<uint8_t, 10>;
    // Sign and exponent come first, highest byte first: 0x400E less the bias 16383 is 15, and the
    // mantissa 0xAC44 / 2^15 times 2^15 is 44100. The bytes not listed are zero.
    EXPECT_EQ(VxUtilExtendedToDouble(Bytes{0x40, 0x0E, 0xAC, 0x44}), 44100);
    EXPECT_EQ(VxUtilExtendedToDouble(Bytes{0xFF, 0xFF}), -HUGE_VAL);
}

TEST(Paths, AreNormalized)
{
    // A dot component is resolved only when a slash follows it, so "/a/.." stays and "/a/b/../"
    // becomes "/a/". Going up from the root stays at the root, while leading ".." of a relative
    // path are kept.
    const std::pair<const char*, const char*> cases[] = {
        {"/a///b/./c", "/a/b/c"}, {"/a/b/../../../c", "/c"}, {"a/../b", "b"},     {"../../a", "../../a"},
        {"/a/..", "/a/.."},       {"/a/.", "/a/."},          {"/a/b/../", "/a/"}, {"", ""},
        {"./../x", "../x"},
    };
    for (const auto& [path, expected] : cases) {
        VxOwnedString normalized;
        ASSERT_TRUE(VxUtilNormalizePath(VxStringFromUTF8(path), normalized));
        EXPECT_EQ(VxStringConvertToUTF8(normalized), expected);
    }
}

TEST(Paths, AreJoinedWithOneSlash)
{
    // No slash is put after a drive such as "C:" or before a tail that is empty, and slashes at
    // the joint shrink to one.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"a/b", "/c", "a/b/c"}, {"a/b/", "//c", "a/b/c"}, {"a/b", "c", "a/b/c"}, {"C:", "x", "C:x"},
        {"C:", "//x", "C:x"},   {"", "/c", "/c"},         {"a", "", "a"},        {"a", "///", "a/"},
    };
    for (const auto& [base, tail, expected] : cases) {
        VxOwnedString joined;
        ASSERT_TRUE(VxUtilPathJoin(VxStringFromUTF8(base), VxStringFromUTF8(tail), joined));
        EXPECT_EQ(VxStringConvertToUTF8(joined), expected) << base << " + " << tail;
    }
    for (const char* path : {"/", "C:", "c:\\x"})
        EXPECT_TRUE(VxUtilPathIsAbsolute(VxStringFromUTF8(path))) << path;
    for (const char* path : {"", "a", "a/b:"})
        EXPECT_FALSE(VxUtilPathIsAbsolute(VxStringFromUTF8(path))) << path;
}

TEST(Urls, FollowTheSchemeSyntax)
{
    for (const char* url : {"ab:c", "xyz://q", "a1+-.:x", "file:f"})
        EXPECT_TRUE(VxUtilIsUrl(VxStringFromUTF8(url))) << url;
    // One letter before the colon is a drive, not a scheme. A scheme starts with a letter, and
    // something must follow the colon.
    for (const char* url : {"", "c:\\x", "1a:b", "a,b:c", "xyz:", "file:", "no colon", ":ab"})
        EXPECT_FALSE(VxUtilIsUrl(VxStringFromUTF8(url))) << url;
    for (const char* url : {"http://h", "HTTPS://h", "Ftp://h"})
        EXPECT_TRUE(VxUtilPathIsRemoteUrl(VxStringFromUTF8(url))) << url;
    for (const char* url : {"http:/h", "file://h", "ftps://h"})
        EXPECT_FALSE(VxUtilPathIsRemoteUrl(VxStringFromUTF8(url))) << url;
}

TEST(TextEncodings, NormalizesLineEndings)
{
    // Pairs are taken from the left, in either order: "\n\r\n" is "\n\r" and then "\n", so two
    // line ends. U+2028 becomes a vertical tab, and U+2029 a line end.
    const std::pair<const char*, const char*> cases[] = {
        {"a\r\n\rb", "a\n\nb"},       {"\n\r", "\n"}, {"\n\r\n", "\n\n"}, {"\r\r\n\r\n", "\n\n\n"},
        {"\u2028\r\u2029", "\v\n\n"},
    };
    for (const auto& [text, expected] : cases) {
        VxOwnedString normalized;
        ASSERT_TRUE(VxUtilStringNormalizeLineEndings(VxStringFromUTF8(text), normalized));
        EXPECT_EQ(VxStringConvertToUTF8(normalized), expected);
    }
}

TEST(TextEncodings, SplitsOffNativeRuns)
{
    const std::u16string_view text = u"ae\u0301\u4E2D\U0001F600x\u0304z";
    std::string native;
    // The letter e and its accent join into one native character, so three units give two bytes.
    // The next run counts what has no native form: one unit, a surrogate pair, and x with its
    // macron. It empties the output and stops before z.
    EXPECT_EQ(VxUtilUnicodeToNativeRun(text, native), 3u);
    EXPECT_EQ(native, "a\x8E");
    EXPECT_EQ(VxUtilUnicodeToNativeRun(text.substr(3), native), 5u);
    EXPECT_EQ(native, "");
}

TEST(ValueHelpers, MatchesQuotedObjectNames)
{
    // The bare name will do, in any case. With a type word, the word must be the one asked for and
    // the quotes must close right after the name.
    const std::pair<const char*, bool> cases[] = {
        {"intro", true},         {"CARD \"intro\"", true},   {"cd \"Intro\"", false},
        {"card \"Intro", false}, {"card \"Intros\"", false}, {"card", false},
    };
    for (const auto& [text, matches] : cases) {
        VxOwnedName reference;
        ASSERT_TRUE(VxUtilNameCreateWithTextSpan(text, reference));
        EXPECT_EQ(VxUtilNameMatchesObjectReference(reference, "card", VxNAME("Intro")), matches) << text;
    }
}

TEST(ValueHelpers, TellsTheShapeOfAnArray)
{
    // Order of storing does not matter. A sequence must also start at 1, so -1 and 0 are
    // contiguous only. Keys such as "02" and "+1" do not count as numbers, and an empty array is
    // neither.
    const struct {
        std::vector<const char*> keys;
        bool isContiguous, isSequence;
    } cases[] = {
        {{"2", "1"}, true, true},   {{"-1", "0"}, true, false},  {{}, false, false},
        {{"1", "3"}, false, false}, {{"1", "02"}, false, false}, {{"+1"}, false, false},
    };
    for (const auto& row : cases) {
        VxOwnedArray array;
        ASSERT_TRUE(VxArrayCreateMutable(array.out()));
        for (const char* text : row.keys) {
            VxOwnedName key;
            ASSERT_TRUE(VxUtilNameCreateWithTextSpan(text, key) && VxArrayStoreValue(array, true, key, kVxTrue));
        }
        int32_t first;
        EXPECT_EQ(VxUtilArrayIsContiguous(array, first), row.isContiguous) << &row - cases;
        EXPECT_EQ(VxUtilArrayIsSequence(array), row.isSequence) << &row - cases;
    }
}

} // namespace
