/*
 * Checks how images take hold of their pixels and how they are drawn, by filter, source rectangle,
 * opacity and position, and as a repeating pattern. Most tests draw a tiny image onto a new sheet
 * and compare its premultiplied pixels exactly. The tests of ownership and snapshots depend on the
 * order of their calls, because several images there share memory that changes between the steps.
 */
#include <cmath>
#include <cstdlib>

#include "tests/graphics/sheet.h"

using enum VxGRasterFormat;
using Filter = VxGImageFilter;
using Pixels = std::vector<uint32_t>;

namespace {

uint32_t firstPixelOf(VxGImageRef image)
{
    uint32_t pixel = 0;
    EXPECT_TRUE(VxGImageGetPixel(image, 0, 0, pixel));
    return pixel;
}

TEST(Image, BorrowsCopiesOrAdoptsPixels)
{
    // The buffer comes from malloc because an image takes it over below; the test does not free it
    // itself.
    auto* pixel = static_cast<uint32_t*>(std::malloc(sizeof(uint32_t)));
    *pixel = 0x80FF0000;
    VxGOwnedImage borrowed, converted, copied, adopted;
    ASSERT_TRUE(VxGImageCreateWithRasterNoCopy({Premultiplied, 1, 1, 4, pixel}, borrowed));
    ASSERT_TRUE(VxGImageCreateWithRasterNoCopy({Unpremultiplied, 1, 1, 4, pixel}, converted));
    // The stride of a window into a larger buffer reaches past the last row.
    ASSERT_TRUE(VxGImageCreateWithRaster({Opaque, 1, 1, 1 << 30, pixel}, copied));
    *pixel = 0x800000FF;
    // Adopting converts the pixel in place, from 0x800000FF to 0x80000080. The borrowed image
    // reads the same memory and so shows the new value too. The other two images were made before
    // the write and keep the red they found, so moving that write would change what they hold.
    ASSERT_TRUE(VxGImageCreateWithRasterAndRelease({Unpremultiplied, 1, 1, 4, pixel}, adopted));

    EXPECT_EQ(firstPixelOf(adopted), 0x80000080);
    EXPECT_EQ(firstPixelOf(borrowed), 0x80000080);
    EXPECT_EQ(firstPixelOf(converted), 0x80800000);
    EXPECT_EQ(firstPixelOf(copied), 0x80FF0000);
    VxGRaster raster;
    EXPECT_TRUE(VxGImageGetRaster(converted, raster) && raster.format == Premultiplied);
    EXPECT_FALSE(VxGImageGetPixel(copied, 1, 0, *pixel));
    EXPECT_TRUE(VxGImageHasPartialTransparency(converted));
    // The opaque format counts as solid whatever its top byte holds, here 0x80. Pixels that are
    // either fully clear or fully solid are not partial transparency.
    EXPECT_FALSE(VxGImageHasPartialTransparency(copied) || VxGImageHasPartialTransparency(imageOf(2, {0, kRed})));
}

TEST(Image, IsFilteredOnlyWhenItsSizeChanges)
{
    // At its own size the image moves to the nearest whole pixel, with 0.5 going up to 1, and is
    // not blurred even by the High filter. At double width, pixel 1 has its middle at 0.75 in the
    // image, a quarter of the way from the first pixel's middle to the second's, hence 0x40.
    const std::tuple<VxGRectangle, Filter, Pixels> cases[] = {
        {{1.3, 0, 2, 1}, Filter::High, {0, kBlack, kWhite, 0}},
        {{0.5, 0, 2, 1}, Filter::High, {0, kBlack, kWhite, 0}},
        {{0, 0, 4, 1}, Filter::None, {kBlack, kBlack, kWhite, kWhite}},
        {{0, 0, 4, 1}, Filter::Low, {kBlack, 0xFF404040, 0xFFBFBFBF, kWhite}},
        {{0, 0, 0, 1}, Filter::Low, {0, 0, 0, 0}},
    };
    for (const auto& [destination, filter, pixels] : cases) {
        const Sheet sheet(4, 1);
        // Both source pixels have a zero alpha byte; the opaque format makes them solid when
        // drawn.
        VxGContextDrawImage(sheet, imageOf(2, {0, 0xFFFFFF}, Opaque), destination, filter);
        EXPECT_EQ(sheet.pixels(), pixels) << destination.x;
    }
}

TEST(Image, OnlyTheSourceRectangleWithinTheImageIsRead)
{
    // Red must not bleed in from beside the source rectangle, even when filtered. In the second
    // case half of the source lies outside the image, so the matching half of the destination
    // stays untouched instead of the rest being stretched.
    const std::pair<VxGRectangle, Pixels> cases[] = {
        {{1, 0, 1, 1}, {kBlue, kBlue, kBlue, kBlue}},
        {{1, 0, 2, 1}, {kBlue, kBlue, 0, 0}},
        {{5, 0, 2, 1}, {0, 0, 0, 0}},
        {{0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (const auto& [source, pixels] : cases) {
        const Sheet sheet(4, 1);
        VxGContextDrawRectOfImage(sheet, imageOf(2, {kRed, kBlue}), source, {0, 0, 4, 1}, Filter::High);
        EXPECT_EQ(sheet.pixels(), pixels) << source.width;
    }
}

TEST(Image, AMirrorImageIsInterpolatedAlike)
{
    Pixels noise(9 * 4);
    for (uint32_t i = 0; i < noise.size(); ++i)
        noise[i] = kBlack | i * 0x9E3779B9;
    const Sheet plain(36, 8), mirrored(36, 8);
    // The transform maps x to 36 - x, so pixel x lands on pixel 35 - x. Interpolation must round
    // alike in both directions for the sheets to match exactly.
    VxGContextConcatCTM(mirrored, {-1, 0, 0, 1, 36, 0});
    for (const Sheet* sheet : {&plain, &mirrored})
        VxGContextDrawImage(*sheet, imageOf(9, noise), {0, 0, 36, 8}, Filter::Low);
    for (uint32_t i = 0; i < 36 * 8; ++i)
        ASSERT_EQ(plain.at(i % 36, i / 36), mirrored.at(35 - i % 36, i / 36)) << i;
}

TEST(Image, ShrinkingAveragesEveryPixel)
{
    Pixels stripes(16, kBlack);
    stripes[0] = stripes[15] = kWhite;
    const Sheet sheet(2, 1);
    VxGContextDrawImage(sheet, imageOf(16, stripes), {0, 0, 2, 1}, Filter::Medium);
    // Each result pixel covers eight source pixels, one of them white: 255 / 8 is 31.9, which
    // rounds to 0x20. Sampling only a few of them could miss the white one at either end.
    EXPECT_EQ(sheet.pixels(), Pixels(2, 0xFF202020));
}

TEST(Image, OpacityReachesColorImagesWhileAlphaImagesAreCoverage)
{
    uint8_t alphas[] = {0, 128, 255};
    const Sheet sheet(3, 1);
    VxGContextSetOpacity(sheet, 0.25);
    VxGContextDrawImage(sheet, imageOf(1, {kRed}), {0, 0, 1, 1}, Filter::None);
    VxGContextSetFillColor(sheet, kBlue);
    VxGContextDrawPixels(sheet, {Alpha, 3, 1, 3, alphas}, {0, 0, 3, 1}, Filter::None);
    // Opacity turns the red image's alpha into 255 * 0.25, or 0x3F. The alpha image paints the
    // fill color through its values and ignores the opacity, so 128 gives 0x80 and 255 gives solid
    // blue. Its zero leaves the red pixel alone.
    EXPECT_EQ(sheet.pixels(), (Pixels{0x3F3F0000, 0x80000080, kBlue}));

    VxGContextSetBlendMode(sheet, VxGBlendMode::Clear);
    VxGContextDrawPixels(sheet, {Alpha, 3, 1, 3, alphas}, {0, 0, 3, 1}, Filter::None);
    // Coverage also limits clearing: 128 of 255 removes about half of 0x80, leaving 0x40.
    EXPECT_EQ(sheet.pixels(), (Pixels{0x3F3F0000, 0x40000040, 0}));
}

TEST(Image, AtAWholePixelShiftOrNearOneItShowsItsOwnPixels)
{
    const Pixels image = {kRed, kBlue, 0x80800000, kWhite, kBlack, 0x40004000};
    // Whole shifts read the rows directly; the others walk each span, and a shift within half a pixel of a whole
    // one must find the same pixels.
    const VxGPoint corners[] = {{0, 0}, {2, 1}, {-1, -1}, {3, 3}, {-2, 0}, {1.25, 0.75}, {-0.5, 1.4}};
    for (const VxGPoint corner : corners) {
        const Sheet sheet(5, 4);
        VxGContextDrawImage(sheet, imageOf(3, image), {corner.x, corner.y, 3, 2}, Filter::None);
        // Halves go up, so a corner at -0.5 counts as 0.
        const int32_t left = static_cast<int32_t>(std::floor(corner.x + 0.5));
        const int32_t top = static_cast<int32_t>(std::floor(corner.y + 0.5));
        for (int32_t y = 0; y < 4; ++y) {
            for (int32_t x = 0; x < 5; ++x) {
                const bool inside = x >= left && x < left + 3 && y >= top && y < top + 2;
                const uint32_t expected = inside ? image[(y - top) * 3 + x - left] : 0;
                EXPECT_EQ(sheet.at(x, y), expected) << corner.x << "," << corner.y << " at " << x << "," << y;
            }
        }
    }
}

TEST(Image, ASnapshotCanBeDrawnOntoItsOwnContext)
{
    const Sheet sheet(1, 4);
    VxGOwnedImage snapshot;
    ASSERT_TRUE(VxGContextCopyImage(sheet, snapshot));
    // The snapshot was taken before this fill and still shows it, so it shares the pixels of the
    // context. Drawing it one row lower therefore reads and writes the same memory; copying row by
    // row from the top would smear the mark down to the last row.
    sheet.fill({0, 0, 1, 1});
    VxGContextDrawImage(sheet, snapshot, {0, 1, 1, 4}, Filter::None);
    EXPECT_EQ(sheet.picture(), "#|#|.|.");
}

TEST(Pattern, RepeatsAndTakesTheColorsAlpha)
{
    // With a shift of 7, pixel 0 falls on position -7 in the pattern, which is the second of its
    // two pixels, so negative positions must wrap as well. A transform that cannot be inverted
    // paints nothing.
    const std::tuple<VxGAffineTransform, VxGColor, Pixels> cases[] = {
        {{1, 0, 0, 1, 7.25, -3}, kBlack, {kBlue, kRed, kBlue, kRed, kBlue}},
        {{1, 0, 0, 1, 7, -3}, kBlack, {kBlue, kRed, kBlue, kRed, kBlue}},
        {{1, 0, 0, 1, -8, 0}, kBlack, {kRed, kBlue, kRed, kBlue, kRed}},
        {{2, 0, 0, 2}, 0x80000000, {0x80800000, 0x80800000, 0x80000080, 0x80000080, 0x80800000}},
        {{0, 0, 0, 0}, kBlack, Pixels(5)},
    };
    for (const auto& [transform, color, pixels] : cases) {
        const Sheet sheet(5, 1);
        VxGContextSetFillColor(sheet, color);
        VxGContextSetFillPattern(sheet, imageOf(2, {kRed, kBlue}), transform, Filter::None);
        sheet.fill();
        EXPECT_EQ(sheet.pixels(), pixels);
        // Setting a plain color replaces the pattern.
        VxGContextSetFillColor(sheet, kWhite);
        sheet.fill();
        EXPECT_EQ(sheet.pixels(), Pixels(5, kWhite));
    }
}

} // namespace
