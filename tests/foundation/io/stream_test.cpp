/*
 * Tests streams over memory: numbers written and read back, positions moved and restored, and
 * tagged values decoded. Most cases read bytes spelled in hexadecimal through an input stream.
 * What matters most is how failure behaves, since a failed read must leave the position alone and
 * a malformed value must leave an error pending.
 */
#include <gtest/gtest.h>

#include "foundation/foundation.h"
#include "foundation/stream.h"
#include "tests/support/files.h"

namespace {

// The stream is given the string's address and length; the tests keep the string alive for as long
// as they read.
VxOwnedStream inputOver(const std::string& bytes)
{
    VxOwnedStream stream;
    EXPECT_TRUE(VxMemoryInputStreamCreate(bytes.data(), bytes.size(), stream.out()));
    return stream;
}

} // namespace

TEST(Stream, NumbersTravelBigEndian)
{
    VxOwnedStream output;
    ASSERT_TRUE(VxMemoryOutputStreamCreate(output.out()));
    ASSERT_TRUE(VxStreamWriteInt32(output, -2) && VxStreamWriteUInt16(output, 0x1234) &&
                VxStreamWriteDouble(output, 1));
    // An output stream cannot skip, and the refused attempt must add nothing to the bytes checked
    // below.
    EXPECT_FALSE(VxStreamSkip(output, 1));
    const std::vector<uint8_t> written = VxMemoryOutputStreamFinish(output);
    const std::string bytes(written.begin(), written.end());
    EXPECT_EQ(toHex(bytes), "FF FF FF FE 12 34 3F F0 00 00 00 00 00 00");
    // Finishing hands over the bytes, so a second call has none left to give.
    EXPECT_TRUE(VxMemoryOutputStreamFinish(output).empty());

    const VxOwnedStream input = inputOver(bytes);
    int32_t integer;
    uint16_t word;
    double real;
    ASSERT_TRUE(VxStreamReadInt32(input, integer) && VxStreamReadUInt16(input, word) &&
                VxStreamReadDouble(input, real));
    EXPECT_EQ(std::tuple(integer, word, real), std::tuple(-2, 0x1234, 1.0));
}

TEST(Stream, AFailedReadMovesNothing)
{
    const std::string bytes = "abc";
    const VxOwnedStream input = inputOver(bytes);
    uint32_t word;
    uint8_t byte;
    bool finished;
    // Four bytes are asked of three. Had this or one of the refused moves below shifted the
    // position, the skip by 1 would not end at "b".
    EXPECT_FALSE(VxStreamReadUInt32(input, word));
    EXPECT_FALSE(VxStreamSeek(input, 4) || VxStreamSeek(input, -1) || VxStreamSkip(input, 4));
    // The mark is set at offset 1. Seeking to 3, just past the last byte, is allowed and leaves
    // the stream finished; the reset then returns to the mark.
    ASSERT_TRUE(VxStreamSkip(input, 1) && VxStreamMark(input, 0) && VxStreamSeek(input, 3));
    EXPECT_TRUE(VxStreamIsFinished(input, finished) && finished);
    ASSERT_TRUE(VxStreamReset(input) && VxStreamReadUInt8(input, byte));
    EXPECT_EQ(byte, 'b');
}

TEST(Stream, ReadsTaggedValues)
{
    // The first byte tells the type, and counts take four bytes. Text is in the native charset,
    // where 8E is an accented e. The index set has two words of bits, lowest first in each byte:
    // 05 gives 0 and 2, and the 01 that opens the second word gives 32. The last four are an
    // unknown type, a cut integer and two counts far beyond the input.
    const std::pair<const char*, const char*> cases[] = {
        {"00", "<null>"},
        {"02", "false"},
        {"03 FFFFFFFE", "-2"},
        {"04 00000002 41 8E", "\"A\u00E9\""},
        {"05 00000001 6E", "n"},
        {"06 00000002 05000000 01000000", "{0,2,32}"},
        {"07", nullptr},
        {"03 0000", nullptr},
        {"04 FFFFFFFF 41", nullptr},
        {"06 FFFFFFFF 00", nullptr},
    };
    for (const auto& [hex, description] : cases) {
        const std::string bytes = fromHex(hex);
        VxOwnedValue value;
        VxOwnedString text;
        // Each case starts without a pending error, so that the one before it cannot decide the
        // check.
        VxErrorDiscard();
        ASSERT_EQ(VxStreamReadValue(inputOver(bytes), value.out()), description != nullptr) << hex;
        EXPECT_EQ(VxErrorIsPending(), description == nullptr) << hex;
        if (value && VxValueCopyDescription(value, text.out())) {
            EXPECT_EQ(VxStringConvertToUTF8(text), description);
        }
    }
    VxErrorDiscard();
}

TEST(Stream, ARepeatedKeyReplacesTheEarlierValue)
{
    // Two entries, both with the key "k": the first holds 01, the second 02, which is false. One
    // entry must remain, with the later value.
    const std::string bytes = fromHex("00000002 00000001 6B 01 00000001 6B 02");
    VxOwnedArray array;
    ASSERT_TRUE(VxStreamReadArray(inputOver(bytes), array.out()));
    EXPECT_EQ(VxArrayGetCount(array), 1u);
    EXPECT_EQ(VxArrayFindValue(array, true, VxNAME("k")), kVxFalse);
    EXPECT_FALSE(VxArrayIsMutable(array));
}
