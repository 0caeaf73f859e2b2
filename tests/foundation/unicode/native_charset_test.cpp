/*
 * Compares the native character set with Python's mac_roman codec, then checks hashing,
 * composition and bulk widening on top of the same mapping. The first test ties the table to an
 * outside authority; the later ones take the single-character lookup as given and compare other
 * routes with it.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "tests/support/files.h"
#include "tests/support/sample_strings.h"

namespace {

TEST(NativeCharset, AgreesWithPythonsCodec)
{
    // Holds each byte value from 0 to 255 once, the zero byte included, so the whole table is
    // compared in one call.
    std::string bytes(256, 0);
    std::iota(bytes.begin(), bytes.end(), 0);
    const std::string utf8 = runTool(
        "python3 -c 'import sys; sys.stdout.buffer.write(sys.stdin.buffer.read().decode(\"mac_roman\").encode())'",
        bytes);
    EXPECT_EQ(VxStringConvertToUTF8(VxStringFromNative(bytes)), utf8);
    EXPECT_EQ(VxStringGetView(VxStringFromUTF8(utf8)).nativeView(), bytes);
}

TEST(NativeCharset, FoldsAndComposesAsUnicodeDoes)
{
    // The counter is wider than a byte; a uint8_t could never exceed UINT8_MAX, and the loop would
    // not end.
    for (unsigned byte = 0; byte <= UINT8_MAX; ++byte) {
        const std::u16string unit(1, VxUnicodeCharMapFromNative(VxNativeChar(byte)));
        for (const VxStringOptions options : kAllStringOptions)
            EXPECT_EQ(VxStringHash(stringOf(unit), options), VxStringHash(wideStringOf(unit), options)) << byte;

        VxOwnedString decomposed;
        ASSERT_TRUE(VxStringNormalizedCopyNFD(stringOf(unit), decomposed.out()));
        // Characters that do not split into exactly two units are passed over. Byte 0x8E, e with
        // acute, splits into 'e' and U+0301, and the pair must give 0x8E again.
        if (const std::u16string parts = unitsOf(decomposed); parts.size() == 2) {
            VxNativeChar composed = 0;
            EXPECT_TRUE(VxUnicodeIsCombiningMark(parts[1]) && VxUnicodeMapPairToNative(parts[0], parts[1], composed));
            EXPECT_EQ(composed, byte);
        }
    }
    VxNativeChar composed = 0;
    // E with macron exists in Unicode but not in the native set, so the pair must be refused.
    EXPECT_FALSE(VxUnicodeMapPairToNative('e', 0x304, composed));
    EXPECT_TRUE(VxUnicodeIsCombiningMark(0x34E));
    EXPECT_FALSE(VxUnicodeIsCombiningMark(0x34F));
}

// Runs of ASCII are widened by blocks; one other character anywhere, at any length, must still go through the table.
TEST(NativeCharset, MapsEveryLengthAndPlace)
{
    for (uint32_t length = 0; length <= 48; ++length) {
        // The last round, with place equal to length, replaces nothing and so tests a run of pure
        // ASCII.
        for (uint32_t place = 0; place <= length; ++place) {
            std::string chars(length, 'a');
            for (uint32_t index = 0; index < length; ++index)
                chars[index] = char('a' + index % 26);
            if (place < length)
                chars[place] = char(0x8E);
            // The extra unit is a guard: a block write that runs past the length would overwrite
            // the '#'.
            std::u16string units(length + 1, u'#');
            VxUnicodeCharsMapFromNative(reinterpret_cast<const VxNativeChar*>(chars.data()), length, units.data());
            for (uint32_t index = 0; index < length; ++index)
                ASSERT_EQ(units[index], VxUnicodeCharMapFromNative(VxNativeChar(chars[index]))) << length << place;
            EXPECT_EQ(units[length], u'#');
        }
    }
}

} // namespace
