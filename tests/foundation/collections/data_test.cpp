/*
 * Runs byte data through the functions that create, edit, copy, search, compare and convert it.
 * The first test makes random edits beside a std::string that gets the same change, and compares
 * the two after every step; the others each pin down one rule with small inputs. Data is made
 * mutable by a copy before it is edited.
 */
#include <random>

#include "tests/support/sample_values.h"

namespace {

VxOwnedData dataOf(std::string_view bytes)
{
    VxOwnedData data;
    EXPECT_TRUE(VxDataCreateWithBytes(bytes.data(), bytes.size(), data.out()));
    return data;
}

} // namespace

TEST(Data, ChangesLikeAByteStringAndLeavesItsCopiesAlone)
{
    std::mt19937 random(1);
    VxOwnedData data, copy = dataOf("");
    ASSERT_TRUE(VxDataMutableCopy(copy, data.out()));
    std::string expected, expectedCopy;
    for (int step = 0; step < 3000; ++step) {
        const VxRange range{uint32_t(random() % 40), uint32_t(random() % 12)};
        // std::string throws when a position lies past its end, so the model gets the clamped
        // offset while the data gets the raw one and must clamp it itself. With 10 bytes, offset
        // 39 means 10, and an insertion there appends.
        const size_t start = std::min<size_t>(range.offset, expected.size());
        const auto byte = char(random());
        switch (random() % 7) {
        case 0:
            ASSERT_TRUE(VxDataPad(data, uint8_t(byte), 3));
            expected.append(3, byte);
            break;
        case 1:
            ASSERT_TRUE(VxDataPrependByte(data, uint8_t(byte)));
            expected.insert(0, 1, byte);
            break;
        case 2:
            ASSERT_TRUE(VxDataRemove(data, range));
            expected.erase(start, range.length);
            break;
        case 3:
            ASSERT_TRUE(VxDataReplace(data, range, dataOf("xyz")));
            expected.replace(start, range.length, "xyz");
            break;
        case 4:
            // The data is both target and source here, so it must not read bytes that it has
            // already moved. Cutting off everything from byte 50 on keeps the repeated doubling in
            // bounds.
            ASSERT_TRUE(VxDataInsert(data, range.offset, data) && VxDataRemove(data, {50, UINT32_MAX}));
            expected = expected.insert(start, expected).substr(0, 50);
            break;
        case 5:
            ASSERT_TRUE(VxDataCopy(data, copy.out()));
            expectedCopy = expected;
            break;
        default: copy = dataOf(expectedCopy); break; // The builder is now the only holder of its snapshot.
        }
        ASSERT_EQ(VxDataGetView(data), expected);
        ASSERT_EQ(VxDataGetView(copy), expectedCopy);
    }
}

TEST(Data, SearchesWithinARange)
{
    const VxOwnedData data = dataOf("abcdcdcd");
    uint32_t offset = 9;
    // Offsets count from the start of the range. {1, 6} covers "bcdcdc", where "cd" starts at 1
    // and 3; the last pair is cut in half by the end of the range.
    EXPECT_TRUE(VxDataFirstIndexOf(data, dataOf("cd"), {1, 6}, offset) && offset == 1);
    EXPECT_TRUE(VxDataLastIndexOf(data, dataOf("cd"), {1, 6}, offset) && offset == 3);
    EXPECT_FALSE(VxDataFirstIndexOf(data, dataOf("cd"), {3, 2}, offset));
    // An empty needle is found at 0 even when the range starts past the end, but a search for the
    // last one fails.
    EXPECT_TRUE(VxDataFirstIndexOf(data, kVxEmptyData, {99, 1}, offset) && offset == 0);
    EXPECT_FALSE(VxDataLastIndexOf(data, kVxEmptyData, kVxWholeRange, offset));
}

TEST(Data, OrdersByUnsignedBytesThenLength)
{
    EXPECT_LT(VxDataCompareTo(dataOf("ab"), dataOf("abc")), 0);
    // 0xFF counts as 255 and so beats 'b'; as a signed char it would be -1 and sort first.
    EXPECT_GT(VxDataCompareTo(dataOf("a\xFF"), dataOf("abc")), 0);
}

TEST(Data, SingleBytesAreSharedAndStayImmutable)
{
    VxOwnedData first, second, changed;
    ASSERT_TRUE(VxDataCopyRange(dataOf("aq"), {1, 5}, first.out()));
    // take() hands over the only reference this test holds; even so, appending '!' must not alter
    // the "q" that later copies share.
    ASSERT_TRUE(VxDataMutableCopyAndRelease(first.take(), changed.out()) && VxDataAppendByte(changed, '!'));
    ASSERT_TRUE(VxDataCopyRange(dataOf("qa"), {0, 1}, first.out()) && VxDataCopyRange(changed, {0, 1}, second.out()));
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(VxDataGetView(first), "q");
}

TEST(Data, TakesTheNativeCharactersOfAString)
{
    VxOwnedData data;
    ASSERT_TRUE(VxDataConvertStringToData(VxStringFromUTF8("\u00E9\u4E2D"), data.out()));
    EXPECT_EQ(VxDataGetView(data), "\x8E?");
}

TEST(Data, RefusesToOutgrowItsLength)
{
    VxOwnedData data;
    ASSERT_TRUE(VxDataMutableCopy(dataOf("ab"), data.out()));
    // 2 + UINT32_MAX would wrap to 1 in 32 bits, so the call must fail and leave the bytes as they
    // were.
    EXPECT_FALSE(VxDataPad(data, 0, UINT32_MAX));
    EXPECT_EQ(sample::takeError(), "out of memory");
    EXPECT_EQ(VxDataGetView(data), "ab");
}
