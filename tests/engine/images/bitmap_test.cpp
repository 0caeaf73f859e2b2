/*
 * Checks the bitmap operations against small results worked out by hand: premultiplying, clipping,
 * scaling, run-length packing and the reduction to a palette. Bitmaps a few pixels wide are built
 * from literal values by bitmapOf and read back by pixelsOf. Packing is tested both for its exact
 * bytes and by a round trip, because matching errors in packing and unpacking would pass the
 * second alone. The tests share no state.
 */
#include <gtest/gtest.h>

#include "engine/images/bitmap/compressed_bitmap.h"
#include "engine/images/bitmap/quantization.h"
#include "tests/support/engine_bitmaps.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The pixels of a line of blue levels, scaled by the spline.
Pixels splined(const Pixels& levels, uint32_t width)
{
    VxImageBitmap scaled;
    EXPECT_TRUE(VxImageBitmapResample(bitmapOf(static_cast<uint32_t>(levels.size()), levels), width, 1,
                                      VxImageResampleQuality::Spline, scaled));
    return pixelsOf(scaled);
}

} // namespace

TEST(ImageBitmap, PremultiplyingRoundsAndRestoringTruncates)
{
    // Red is 255 * 128 / 255 = 128, and green, 128 * 128 / 255 = 64.25, becomes 64. Going back, 64
    // * 255 / 128 = 127.5 is cut to 0x7F, so a round trip can lose one level.
    EXPECT_EQ(VxPixelPremultiply(0x80FF8000), 0x80804000u);
    EXPECT_EQ(VxPixelUnpremultiply(0x80804000), 0x80FF7F00u);
    EXPECT_EQ(VxPixelPremultiply(0x00123456), 0u);
    EXPECT_EQ(VxPixelPremultiply(0xFF01FE80), 0xFF01FE80u);
}

TEST(ImageBitmap, RectanglesAreClipped)
{
    VxImageBitmap bitmap = bitmapOf(2, {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004}), part;
    // The rectangle reaches one column past the 2 by 2 bitmap. The part keeps the size asked for,
    // and what lies outside comes out clear.
    ASSERT_TRUE(VxImageBitmapCopyRect(bitmap, {1, 1, 2, 1}, part));
    EXPECT_EQ(pixelsOf(part), (Pixels{0xFF000004, 0}));
    EXPECT_TRUE(part.hasTransparency && !part.hasAlpha);

    // The negative origin is clipped to 0 without moving the other side: a plain shift by 5 would
    // leave nothing to copy, yet row 0 arrives.
    VxImageBitmapCopyPixels(bitmap, {0, 0, 500, 500}, part, {-5, -5});
    EXPECT_EQ(pixelsOf(part), (Pixels{0xFF000001, 0xFF000002}));
    EXPECT_FALSE(part.hasTransparency);

    VxImageBitmapClearRect(bitmap, {-10, 1, 11, 60000});
    EXPECT_EQ(pixelsOf(bitmap), (Pixels{0xFF000001, 0xFF000002, 0, 0xFF000004}));
    EXPECT_FALSE(VxImageBitmapCreate(65536, 1, part) || VxImageBitmapCreate(65535, 65535, part));
}

TEST(ImageBitmap, ScalesBySplineAndByNearestPixel)
{
    EXPECT_EQ(splined({0, 255}, 3), (Pixels{0, 128, 255}));
    EXPECT_EQ(splined({10, 20, 60}, 1), (Pixels{30}));
    EXPECT_EQ(splined({0, 60, 120, 180}, 6), (Pixels{0, 30, 60, 90, 120, 150})) << "a ramp stays straight";
    EXPECT_EQ(splined({0, 40, 80, 120, 160}, 2), (Pixels{40, 120})) << "the mean of each half";
    // Halfway between 0 and 255 a straight line would give 127.5; the curve through all three
    // levels bulges to 175.
    EXPECT_EQ(splined({0, 255, 0}, 4), (Pixels{0, 175, 255, 175}));
    EXPECT_EQ(splined({0, 0, 255, 255}, 6), (Pixels{0, 0, 0, 128, 255, 255})) << "overshoot is clamped";

    VxImageBitmap scaled;
    ASSERT_TRUE(VxImageBitmapResample(bitmapOf(4, {1, 2, 3, 4}), 2, 2, VxImageResampleQuality::Nearest, scaled));
    EXPECT_EQ(pixelsOf(scaled), (Pixels{1, 3, 1, 3}));
    EXPECT_FALSE(VxImageBitmapResample(bitmapOf(1, {1}), 1, 0, VxImageResampleQuality::Nearest, scaled));
}

TEST(RunLengthBitmap, PacketsHaveTheStoredForm)
{
    // A count byte above 128 repeats what follows count - 128 times, so 131 is a run of 3; a
    // smaller one copies that many bytes as they stand.
    EXPECT_EQ(VxImageRleEncodeBytes(Bytes{5, 5, 5, 1, 2}), (Bytes{131, 5, 2, 1, 2}));
    EXPECT_EQ(VxImageRleEncodeBytes(Bytes{1, 2, 3, 3}), (Bytes{2, 1, 2, 130, 3}));
    // A run holds at most 127, so 200 splits into 127 (255) and 73 (201).
    EXPECT_EQ(VxImageRleEncodeBytes(Bytes(200, 9)), (Bytes{255, 9, 201, 9}));
    EXPECT_EQ(VxImageRleEncodeWords(Pixels(2, 0x11223344)), (Bytes{130, 17, 34, 51, 68}));

    const VxImageCompressedBitmap planar = VxImageCompressBitmapRle(bitmapOf(3, {0, 0xFFFF0000, 0xFF0000FF}));
    // Rows are padded to 4 bytes, with the leftmost pixel in the top bit: 0x20 marks the blue
    // pixel in column 2, 0x40 the red one in column 1.
    EXPECT_EQ(planar.planes, (std::vector<Bytes>{{1, 0x20, 131, 0}, {1, 0x40, 131, 0}}));
    EXPECT_EQ(planar.colors.at(0).blue, 0xFFFF);
    EXPECT_EQ(planar.mask, (Bytes{1, 0x7F, 131, 0xFF}));
}

TEST(RunLengthBitmap, EveryFormComesBack)
{
    for (const uint32_t colorCount : {1, 2, 8, 9, 16, 17, 255, 256, 300}) {
        for (const bool withHoles : {false, true}) {
            const VxImageBitmap bitmap = colorfulBitmap(colorCount, withHoles);
            VxImageBitmap restored;
            ASSERT_TRUE(VxImageDecompressBitmapRle(VxImageCompressBitmapRle(bitmap), restored));
            EXPECT_EQ(pixelsOf(restored), pixelsOf(bitmap)) << colorCount << ' ' << withHoles;
            EXPECT_EQ(restored.hasTransparency, withHoles);
        }
    }

    VxImageBitmap restored;
    ASSERT_TRUE(VxImageDecompressBitmapRle(VxImageCompressBitmapRle(bitmapOf(2, {0, 0})), restored));
    EXPECT_EQ(pixelsOf(restored), (Pixels{0, 0}));
    ASSERT_TRUE(VxImageDecompressBitmapRle(VxImageCompressBitmapRle(bitmapOf(2, {0x80102030, 0x00102030})), restored));
    EXPECT_EQ(pixelsOf(restored), (Pixels{0xFF102030, 0})) << "partial alpha does not survive";
    // A run of two pixels overruns a bitmap of one, and in the next case a literal pixel stops
    // after two of its four bytes.
    EXPECT_FALSE(VxImageDecompressBitmapRle({.width = 1, .height = 1, .data = {130, 1, 2, 3, 4}}, restored));
    EXPECT_FALSE(VxImageDecompressBitmapRle({.width = 1, .height = 1, .data = {1, 1, 2}}, restored));
}

TEST(Quantization, MakesTheOptimalPalette)
{
    EXPECT_EQ(VxImageMakeOptimalPalette(bitmapOf(3, {0xFF000001, 0xFFFF0000, 0x00FFFFFF}), 3),
              (Pixels{0xFFFF0000, 0xFF000001, 0xFF000000}));

    // The median red is 10, so the cut falls at 105; the smaller box ranks lower and comes first.
    const VxImageBitmap reds = bitmapOf(5, {0xFF000000, 0xFF0A0000, 0xFF0A0000, 0xFFC40000, 0xFFC80000});
    // 0, 10 and 10 average to 7; 196 and 200 to 198, which is 0xC6.
    EXPECT_EQ(VxImageMakeOptimalPalette(reds, 2), (Pixels{0xFFC60000, 0xFF070000}));
}

TEST(Quantization, ReservesAnEntryForTransparency)
{
    VxImageIndexedBitmap indexed;
    const VxImagePaletteSettings optimal{VxImagePaletteKind::Optimal, 256};
    ASSERT_TRUE(VxImageQuantizeForExport(colorfulBitmap(300, true), optimal, {.keepTransparency = true}, indexed));
    EXPECT_EQ(indexed.transparentIndex, 255);

    ASSERT_TRUE(VxImageQuantizeForExport(bitmapOf(2, {0x80C86432, 0}), optimal, {}, indexed));
    EXPECT_EQ(indexed.palette.at(indexed.indices[0]), 0xFF643219u) << "laid over black";
    EXPECT_FALSE(indexed.transparentIndex);
}

TEST(Quantization, DithersBackAndForth)
{
    VxImageIndexedBitmap indexed;
    const VxImageBitmap gray = bitmapOf(4, Pixels(8, 0xFF808080));
    // 128 goes to white, and the error of -127 pulls the next pixel to black. The second row runs
    // from right to left, so its pattern is mirrored.
    ASSERT_TRUE(VxImageMapToPalette(gray, {kVxPixelBlack, kVxPixelWhite}, {.dither = true}, indexed));
    EXPECT_EQ(indexed.indices, (Bytes{1, 0, 1, 0, 0, 1, 0, 1}));

    VxImageBitmap veil = bitmapOf(4, Pixels(4, 0x80000001));
    VxImageDitherAlpha(veil);
    EXPECT_EQ(pixelsOf(veil), (Pixels{0xFF000001, 1, 0xFF000001, 1}));
}
