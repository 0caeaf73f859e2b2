/*
 * Checks how colours are read from text and how calibrated colours are turned into screen pixels.
 * Parsed components have 16 bits and are packed into one number for comparison. The transform is
 * checked by its matrix, by one pixel, and by colour spaces that cannot be used.
 */
#include <gtest/gtest.h>

#include "engine/core/util/color_text.h"
#include "foundation/string.h"
#include "platform/color_transform.h"
#include "tests/support/engine_bitmaps.h"

TEST(Colors, ParsesEveryWrittenForm)
{
    // Colours fill just the lower 48 bits, so this value cannot be mistaken for one.
    constexpr uint64_t kNoColor = UINT64_MAX;
    // Short hexadecimal components are repeated to fill four digits: F gives FFFF and 123 gives
    // 1231. Decimal ones are multiplied by 257 and wrap at 16 bits, so 300 becomes 77100 - 65536 =
    // 11564, or 2D2C.
    const std::pair<const char*, uint64_t> cases[] = {
        {"#F80", 0xFFFF'8888'0000},
        {"#ff8000", 0xFFFF'8080'0000},
        {"#123456789", 0x1231'4564'7897},
        {"#123456789abc", 0x1234'5678'9ABC},
        {"#1234567", kNoColor},
        {"#-1-1-1", kNoColor},
        {"alice BLUE", 0xEFEF'F7F7'FFFF},
        {"YellowGreen", 0x9A9A'CDCD'3232},
        {"alice", kNoColor},
        {"ALICEBLU", kNoColor},
        {"AliceBlue1", kNoColor},
        {"\tgray 50\n", 0x7474'7171'7070},
        {"", kNoColor},
        {"255, 128,0", 0xFFFF'8080'0000},
        {"300,0,0", 0x2D2C'0000'0000},
        {"255,128", kNoColor},
        {"1,2,3,4", kNoColor},
        {"0", 0xFFFF'FFFF'FFFF},
        {"215", 0x0000'0000'3333},
        {"216", 0xEEEE'0000'0000},
        {"255", 0x1111'1111'1111},
        {"300", 0},
    };
    for (const auto& [text, expected] : cases) {
        VxColor color;
        const bool parsed = VxColorParse(VxStringFromNative(text), color);
        EXPECT_EQ(parsed ? uint64_t{color.red} << 32 | uint64_t{color.green} << 16 | color.blue : kNoColor, expected)
            << text;
    }
}

TEST(Colors, FindsEveryListedName)
{
    std::istringstream names(VxStringConvertToUTF8(VxColorListNames()));
    size_t count = 0;
    VxColor color;
    // The count rises for each name read, whether or not its lookup succeeds.
    for (std::string name; std::getline(names, name); ++count)
        EXPECT_TRUE(VxColorLookup(name, color)) << name;
    EXPECT_EQ(count, 552u);
}

TEST(ColorTransform, ConvertsCalibratedColoursAndKeepsAlpha)
{
    // These are the primaries and white point of sRGB with a gamma of 1, so the matrix is the
    // familiar one and just the tone curve changes a pixel.
    VxCalibratedColorSpace linear{{0.3127, 0.3290}, {0.64, 0.33}, {0.30, 0.60}, {0.15, 0.06}, 1};
    VxXyz white;
    std::array<VxXyz, 3> matrix;
    ASSERT_TRUE(VxColorMathRgbToXyzMatrix(linear, white, matrix));
    EXPECT_NEAR(matrix[0][1], 0.3576, 1e-4);
    EXPECT_NEAR(matrix[2][2], 0.9505, 1e-4);

    // The top byte is the alpha, 40, and has to come through unchanged.
    VxImageBitmap bitmap = bitmapOf(1, {0x40800000});
    VxColorTransform::create(linear)->apply(bitmap);
    EXPECT_EQ(pixelsOf(bitmap), Pixels{0x40BC0000}) << "half the light is 188 in sRGB";

    // With two primaries the same, the matrix has no inverse, so no transform can be made.
    linear.blue = linear.red;
    EXPECT_EQ(VxColorTransform::create(linear), nullptr);
    EXPECT_EQ(VxColorTransform::create(VxIccColorSpace{VxBytesOf("no profile")}), nullptr);
}
