#include <gtest/gtest.h>

#include <numeric>

#include "tests/support/files.h"
#include "tests/support/sample_strings.h"

namespace {

TEST(NativeCharset, AgreesWithPythonsCodec)
{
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
    for (unsigned byte = 0; byte <= UINT8_MAX; ++byte) {
        const std::u16string unit(1, VxUnicodeCharMapFromNative(VxNativeChar(byte)));
        for (const VxStringOptions options : kAllStringOptions)
            EXPECT_EQ(VxStringHash(stringOf(unit), options), VxStringHash(wideStringOf(unit), options)) << byte;

        VxOwnedString decomposed;
        ASSERT_TRUE(VxStringNormalizedCopyNFD(stringOf(unit), decomposed.out()));
        if (const std::u16string parts = unitsOf(decomposed); parts.size() == 2) {
            VxNativeChar composed = 0;
            EXPECT_TRUE(VxUnicodeIsCombiningMark(parts[1]) && VxUnicodeMapPairToNative(parts[0], parts[1], composed));
            EXPECT_EQ(composed, byte);
        }
    }
    VxNativeChar composed = 0;
    EXPECT_FALSE(VxUnicodeMapPairToNative('e', 0x304, composed));
    EXPECT_TRUE(VxUnicodeIsCombiningMark(0x34E));
    EXPECT_FALSE(VxUnicodeIsCombiningMark(0x34F));
}

} // namespace
