/*
 * Feeds bytes written as hex to the readers and compares what the writers produce with hex, so
 * that the expected layouts stand in the tests themselves. Input offers its bytes as a plain file
 * and as an object stream with a budget, and Output gathers what is written. Several tests use one
 * string both ways, as what is read from it must be written back unchanged. Others feed cut,
 * oversized or deeply nested data and expect an error status.
 */
#include "engine/core/util/scoped_value.h"
#include "engine/objects/files/array_persistence.h"
#include "engine/objects/files/font_table.h"
#include "engine/system/memory_file.h"
#include "foundation/array.h"
#include "foundation/bytes.h"
#include "foundation/string.h"
#include "tests/support/files.h"

#include <gtest/gtest.h>

namespace {

constexpr VxIOStatus kNormal = VxIOStatus::Normal;
constexpr VxIOStatus kError = VxIOStatus::Error;

// The order of the members matters: ownFile is built from the data of bytes and ownStream from
// ownFile, and members are initialised as declared. The byte count becomes the budget of the
// stream.
struct Input {
    explicit Input(std::string_view hex) : bytes(fromHex(hex)) {}
    std::string bytes;
    VxMemoryFileHandle ownFile{bytes.data(), bytes.size()};
    VxObjectInputStream ownStream{ownFile, static_cast<uint32_t>(bytes.size())};
    // References, so that a temporary can be passed on.
    VxFileHandle& file = ownFile;
    VxObjectInputStream& stream = ownStream;
};

struct Output {
    testing::AssertionResult holds(std::string_view hex) const
    {
        if (VxTextOf(file.bytes()) == fromHex(hex))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << toHex(VxTextOf(file.bytes())) << " is not " << hex;
    }
    VxMemoryFileHandle file;
    VxObjectOutputStream stream{file};
};

std::string repeated(std::string_view text, size_t count)
{
    std::string result;
    while (count-- > 0)
        result += text;
    return result;
}

VxOwnedArray newArray()
{
    VxOwnedArray array;
    // EXPECT, because ASSERT returns without a value and can't stand in a function that returns
    // one.
    EXPECT_TRUE(VxArrayCreateMutable(array.out()));
    return array;
}

TEST(StreamIo, CompactIntegersTakeASecondWordFrom16384)
{
    // From 16384 the first word has its top bit set and carries the low 15 bits, and the second
    // carries the rest: 100000 is 3 * 32768 + 1696, so 86A0 and 0003.
    for (const auto& [value, hex] : {std::pair{16383u, "3FFF"}, {16384u, "C0000000"}, {100000u, "86A00003"}}) {
        Output output;
        Input input(hex);
        uint32_t read = 0;
        EXPECT_EQ(VxIoWriteCompactUInt32(output.file, value), kNormal);
        EXPECT_TRUE(output.holds(hex));
        EXPECT_EQ(VxIoReadCompactUInt32(input.file, read), kNormal);
        EXPECT_EQ(read, value);
    }
}

TEST(StreamIo, LongLegacyStringsAreCutOnlyBehindOneByte)
{
    Output output;
    // The closing zero counts towards the length. One length byte reaches 255, hence 254 letters
    // and the zero. With the default length 65534 letters just fit, and one more is an error
    // instead of a cut.
    EXPECT_EQ(VxIoWriteCString(output.file, std::string(300, 'a'), 1), kNormal);
    EXPECT_TRUE(output.holds("FF" + repeated("61", 254) + "00"));
    EXPECT_EQ(VxIoWriteCString(output.file, std::string(65534, 'a')), kNormal);
    EXPECT_EQ(VxIoWriteCString(output.file, std::string(65535, 'a')), kError);
}

TEST(StreamIo, WhateverEndsALegacyStringIsNoPartOfIt)
{
    // The length 3 covers two letters and a last byte, which is dropped though it is FF and not
    // zero. It is still consumed, or the second read would start on it.
    Input input("0003 6162FF  0002 61FF");
    std::string first, second;
    ASSERT_EQ(VxIoReadLegacyCString(input.file, first), kNormal);
    ASSERT_EQ(VxIoReadLegacyCString(input.file, second), kNormal);
    EXPECT_EQ(first, "ab");
    EXPECT_EQ(second, "a");
}

TEST(StreamIo, OnlyNativeStringsAreTranslated)
{
    const VxScopedValue foreign(VxIoForeignCharset, true);
    // One letter in three forms, read in turn from the same file. The first two lengths count a
    // closing zero byte, the third doesn't.
    Input input("0002 E9 00  0003 00E9 00  0002 C3A9");
    VxOwnedString native, utf16, utf8;
    ASSERT_EQ(VxIoReadStringValue(input.file, native, false), kNormal);
    ASSERT_EQ(VxIoReadEncodedString(input.file, utf16, true), kNormal);
    ASSERT_EQ(VxIoReadStringValue(input.file, utf8, true), kNormal);
    for (const VxStringRef string : {native.get(), utf16.get(), utf8.get()})
        EXPECT_EQ(VxStringConvertToUTF8(string), "é");
}

TEST(TypedValues, EveryKindIsWrittenAsItWasRead)
{
    // These are the tags 00 to 0F. After 0C come a count and that many typed values, 0D puts a key
    // before each value, and the number after 04 has its low byte first, here 2.5.
    for (const char* hex : {"00", "01", "02", "03 FFFFFFFD", "04 0000000000000440", "05", "06 0001 61", "07",
                            "08 0002 C3A9", "09", "0A 00000002 00FF", "0B", "0C 00000002 02 07", "0E",
                            "0D 00000002 0001 31 02 0001 33 0B", "0F 00000002 00 0F 00000001 01"}) {
        Input input(hex);
        Output output;
        VxOwnedValue value;
        ASSERT_EQ(VxIoReadTypedValue(input.file, value), kNormal) << hex;
        EXPECT_EQ(VxIoWriteTypedValue(output.file, value), kNormal);
        EXPECT_TRUE(output.holds(hex));
    }
}

TEST(TypedValues, UnknownTagsFalseLengthsAndEndlessNestingFail)
{
    // The length after 08 has two bytes, so FFFF bytes are asked for where three are left. The
    // last case opens 100000 arrays inside one another and must end in an error, not in an
    // exhausted stack.
    for (const std::string& hex : {std::string("10"), std::string("0A FFFFFFFF 00"), std::string("08 FFFFFFFF 61"),
                                   std::string("0C 7FFFFFFF 00"), repeated("0C00000001", 100000) + "00"}) {
        VxOwnedValue value;
        EXPECT_EQ(VxIoReadTypedValue(Input(hex).file, value), kError) << hex.substr(0, 20);
    }
}

TEST(ObjectStreams, LargeTagsAndLengthsTakeTheLongHeader)
{
    // The short header is one word, with the tag above 23 bits of length: 255 and 0x7FFFFF fill
    // 7FFFFFFF. A larger tag or length sets the top bit and adds a second word, in which the
    // length 0x800000 stands as 01000000.
    for (const auto& [tag, length, hex] : {std::tuple{255u, 0x7FFFFFu, "7FFFFFFF"},
                                           {256u, 1u, "80000100 00000001"},
                                           {1u, 0x800000u, "80000001 01000000"}}) {
        Output output;
        EXPECT_EQ(output.stream.writeTag(tag, length), kNormal);
        EXPECT_TRUE(output.holds(hex));
        uint32_t readTag = 0, readLength = 0, headerSize = 0;
        EXPECT_EQ(Input(hex).stream.readTag(readTag, readLength, headerSize), kNormal);
        EXPECT_EQ(std::tuple(readTag, readLength, headerSize), std::tuple(tag, length, fromHex(hex).size()));
    }
}

TEST(ObjectStreams, ReadingStaysWithinTheBudgetAndTheRecord)
{
    VxOwnedString string;
    EXPECT_EQ(Input("61 62").stream.readString(string, false), VxIOStatus::EndOfFile);
    EXPECT_EQ(Input("FFFFFFFF 61").stream.readString(string, true), VxIOStatus::EndOfFile);

    Input input("0001 02 03");
    uint16_t word;
    // skip counts from the mark, not from the current place. With two of the four bytes read, 1
    // lies behind, UINT32_MAX lies past the budget, and 3 moves on by a single byte.
    input.stream.mark();
    ASSERT_EQ(input.stream.readUInt16(word), kNormal);
    EXPECT_EQ(input.stream.skip(1), kError);
    EXPECT_EQ(input.stream.skip(UINT32_MAX), VxIOStatus::EndOfFile);
    EXPECT_EQ(input.stream.skip(3), kNormal);
    EXPECT_EQ(input.file.tell(), 3);
}

TEST(StoredArrays, NestedElementsGoOnlyIntoTheNewerForm)
{
    // An entry is a tag, a length, a name ended by zero and a value. The length includes its own
    // four bytes: for d it is 4 + 2 + 4 + 4 = 14, or 0E. For c, 1A also takes in the count, the
    // inner entry and the closing 00.
    const std::string nested = "05 0000001A 6300  00000001 02 0000000E 6400 00000004 74727565 00";
    const std::string whole = "00000003 03 0000000E 6100 4004000000000000  02 0000000B 6200 00000001 78" + nested;
    const VxOwnedArray array = newArray();
    ASSERT_EQ(VxUtilArrayLoad(array, Input(whole + "00").stream), kNormal);

    Output all, nestedOnly, legacy;
    EXPECT_EQ(VxUtilArraySave(array, false, all.stream), kNormal);
    EXPECT_TRUE(all.holds(whole + "00"));
    // With true only the entry that holds an array is written, yet the count in front stays 3. The
    // older form counts just the two entries that it keeps, and turns the number into the text
    // 2.5.
    EXPECT_EQ(VxUtilArraySave(array, true, nestedOnly.stream), kNormal);
    EXPECT_TRUE(nestedOnly.holds("00000003" + nested + "00"));
    EXPECT_EQ(VxUtilArraySaveLegacy(array, legacy.file), kNormal);
    EXPECT_TRUE(legacy.holds("00000002 026100 0003 322E35 026200 0001 78"));

    EXPECT_EQ(VxUtilArrayLoad(array, Input("00000001 06 00000000 00 00").stream), kError);
    EXPECT_EQ(VxUtilArrayLoad(array, Input(repeated("00000001 05 00000000 00", 50000)).stream), kError);
}

// Integer keys get their place in the order only when it is needed, as by a save. Saved or not, an array must list its
// keys as one that was walked after every change, and so had each key placed at once.
TEST(StoredArrays, LeaveIntegerKeysInTheOrderOfEachPlacedAtOnce)
{
    const VxOwnedArray waiting = newArray(), placed = newArray();
    const auto change = [&](auto edit) {
        for (const VxArrayRef array : {waiting.get(), placed.get()})
            ASSERT_TRUE(edit(array));
        // One step of a walk is enough to place the new key in placed. The other array gets no
        // walk here, so its keys go on waiting.
        uint32_t cursor = 0;
        VxArrayKey key;
        VxValueRef value;
        ASSERT_TRUE(VxArrayIterate(placed, cursor, key, value));
    };
    const auto keysOf = [](VxArrayRef array) {
        std::vector<VxNameRef> keys;
        for (const auto [key, value] : VxArrayEntries(array))
            keys.push_back(key);
        return keys;
    };
    for (int32_t round = 0; round < 12; ++round) {
        for (int32_t index = round * 37 - 200; index < 40000; index += 3 + round * 11) {
            change([&](VxArrayRef array) { return VxArrayStoreValue(array, true, VxArrayKey(index), kVxTrue); });
            // Removing a key that isn't there must succeed too: in round 0, index 997 asks for
            // 498, which is not among the stored -200, -197, -194 and so on.
            if (index % 997 == round)
                change([&](VxArrayRef array) { return VxArrayRemoveValue(array, true, VxArrayKey(index / 2)); });
        }
        // A save places the waiting keys, so it happens in some rounds only. Rounds 10 and 11
        // follow the last save, which leaves changes for the final comparison to meet.
        if (round % 3 == 0) {
            Output fromWaiting, fromPlaced;
            ASSERT_EQ(VxUtilArraySave(waiting, false, fromWaiting.stream), kNormal);
            ASSERT_EQ(VxUtilArraySave(placed, false, fromPlaced.stream), kNormal);
            EXPECT_EQ(VxTextOf(fromWaiting.file.bytes()), VxTextOf(fromPlaced.file.bytes()));
        }
        if (round % 4 == 1)
            change([&](VxArrayRef array) { return VxArrayStoreValue(array, true, VxNAME("other"), kVxFalse); });
    }
    EXPECT_EQ(keysOf(waiting), keysOf(placed));
}

TEST(StoredArrays, LongNamesSurviveTheOlderForm)
{
    const VxOwnedArray array = newArray(), loaded = newArray();
    VxOwnedName text;
    ASSERT_TRUE(VxNameCreate(VxStringFromNative(std::string(70000, 'x')), text.out()));
    ASSERT_TRUE(VxArrayStoreValue(array, true, kVxEmptyName, text));
    Output output;
    ASSERT_EQ(VxUtilArraySaveLegacy(array, output.file), kNormal);
    ASSERT_TRUE(output.file.seek(0, VxSeekOrigin::Start));
    ASSERT_EQ(VxUtilArrayLoadLegacy(loaded, output.file), kNormal);
    EXPECT_EQ(VxStringGetLength(static_cast<VxStringRef>(VxArrayFindValue(loaded, true, kVxEmptyName))), 70000u);
}

TEST(FontTable, HoldsEachFontOnceAndRefusesMoreThanItCanNumber)
{
    const VxFontTableScope scope;
    // The lookups made while these numbers are written fill the table, yet the saved table stands
    // in front of them. The third lookup finds the first font again, hence the numbers 0, 1, 0.
    const auto writeNumbers = [](VxFileHandle& file) {
        for (const bool isUnicode : {false, true, false})
            VX_IO_TRY(VxIoWriteUInt16(file, VxFontTableLookup(VxNAME("A"), 0x55, 12, isUnicode)));
        return kNormal;
    };
    const char* hex = "0002 000C 0055 0001 41  000C 0055 0009 412C756E69636F6465  0000 0001 0000";
    Output output;
    EXPECT_EQ(VxFontTableSave(output.file, 7000, writeNumbers), kNormal);
    EXPECT_TRUE(output.holds(hex));

    ASSERT_EQ(VxFontTableLoad(Input(hex).file, 7000), kNormal);
    EXPECT_EQ(VxFontTableGetEntry(1).name.get(), VxNAME("A"));
    EXPECT_TRUE(VxFontTableGetEntry(1).isUnicode);
    EXPECT_EQ(VxFontTableGetEntry(2).name.get(), VxNAME("Helvetica"));

    // With the fonts already there, 65536 more exceed what 16 bits can number. The counter is
    // wider than the style, as a 16-bit one could never pass UINT16_MAX and end the loop.
    for (uint32_t style = 0; style <= UINT16_MAX; ++style)
        VxFontTableLookup(VxNAME("B"), static_cast<uint16_t>(style), 12, false);
    EXPECT_EQ(VxFontTableSave(output.file, 7000, writeNumbers), kError);
}

} // namespace
