/*
 * Feeds single pixels to the ink combiners and compares the results with values worked out by
 * hand, then with the graphics library's blend modes over random pixels. Both helpers named
 * combine end in the same one-pixel call, one given a combiner and the other looking it up by ink.
 * The mask tests turn alpha into bits and back, and cut a raster by a mask.
 */
#include "engine/drawing/ink.h"
#include "engine/drawing/surface_masks.h"
#include "graphics/blend.h"
#include "graphics/pixel_math.h"

#include <gmock/gmock.h>

#include <random>

namespace {

using enum VxInkMode;
using testing::ElementsAre;

uint32_t combine(VxInkCombiner combiner, uint32_t source, uint32_t destination, uint8_t opacity)
{
    combiner(&destination, 4, &source, 4, 1, 1, opacity);
    return destination;
}

uint32_t combine(VxInkMode ink, uint32_t source, uint32_t destination, uint8_t opacity = 255)
{
    // The ink's number is the index, so the table must keep the order of the enum.
    return combine(kVxInkCombiners[static_cast<size_t>(ink)], source, destination, opacity);
}

TEST(InkCombiners, GiveTheWorkedValues)
{
    // Ink, source, destination, opacity, result. In the first row the source covers half, so 255 -
    // 128 = 127 (0x7F) of the blue stays. SubOver wraps 16 - 32 round to 240, where SubPin stops
    // at 0.
    const std::tuple<VxInkMode, uint32_t, uint32_t, uint8_t, uint32_t> cases[] = {
        {SrcCopy, 0x80400000, 0xFF0000FF, 255, 0xFF40007F},    {SrcCopy, 0xFFFF0000, 0xFF0000FF, 51, 0xFF3300CC},
        {SrcAnd, 0xFFF0F00F, 0x80303030, 255, 0xFF303000},     {SrcBic, 0xFF0000FF, 0xFF00000F, 255, 0xFF0000F0},
        {SubOver, 0xFF000010, 0xFF000020, 255, 0xFF0000F0},    {SubPin, 0xFF000010, 0xFF000020, 255, 0xFF000000},
        {Reverse, 0x00000000, 0xFF123456, 99, 0xFF123456},     {Transparent, 0x80000000, 0xFF123456, 255, 0xFF123456},
        {BlendClear, 0xFFFFFFFF, 0xFF123456, 255, 0},          {BlendSrcOut, 0, 0xFFFF0000, 51, 0xCCCC0000},
        {BlendPlus, 0x80808000, 0xFF90107F, 255, 0xFFFF907F},  {BlendOverlay, 0xFF808080, 0xFF0000FF, 255, 0x000000FF},
        {BlendDarken, 0xFF000000, 0xFFFF0000, 51, 0xCCCC0000},
    };
    for (const auto& [ink, source, destination, opacity, expected] : cases)
        EXPECT_EQ(combine(ink, source, destination, opacity), expected) << static_cast<int>(ink);
    EXPECT_EQ(combine(VxInkCombineSourceOverUnpremultiplied, 0x80FF0000, 0xFF000000, 255), 0xFF800000);
}

// The library's blend modes are written apart from these, and for any destination.
TEST(InkCombiners, AgreeWithTheBlendModesOnAnOpaqueDestination)
{
    std::mt19937 random(7);
    for (size_t number = 0; number < kVxInkCount; ++number) {
        const auto ink = static_cast<VxInkMode>(number);
        for (int trial = 0; trial < 200; ++trial) {
            const uint32_t source = VxGPixelPremultiply(static_cast<uint32_t>(random()));
            const uint32_t destination = static_cast<uint32_t>(random()) | kVxGAlphaMask;
            ASSERT_EQ(combine(ink, source, destination, 0), destination) << number;
            if (ink == SrcBic || ink == NotSrcBic)
                continue;
            const uint32_t actual = combine(ink, source, destination);
            const uint32_t expected = VxGBlendPixel(VxInkGetBlendMode(ink), destination, source);
            // Rounding may differ by one. Alpha is left out, since some inks clear it, as the
            // overlay row above shows.
            for (const int shift : {0, 8, 16})
                ASSERT_NEAR(actual >> shift & 255, expected >> shift & 255, 1) << number;
        }
    }
}

TEST(InkCombiners, KeepToTheirRectangles)
{
    uint32_t destination[] = {0, 0, 7, 0, 0, 7};
    const uint32_t source[] = {1, 2, 3, 4};
    // Strides are in bytes: 12 makes three pixels a row, so the sevens lie outside the 2 by 2
    // rectangle.
    kVxInkCombiners[static_cast<size_t>(BlendSrc)](destination, 12, source, 8, 2, 2, 255);
    EXPECT_THAT(destination, ElementsAre(1, 2, 7, 3, 4, 7));
}

TEST(SurfaceMasks, ConvertBetweenBitsAndAlpha)
{
    uint32_t pixels[9] = {0x01000000, 0x02000000};
    pixels[8] = 0xFF000000;
    uint8_t mask[] = {0xFF, 0xFF, 0xFF};
    // Alpha must exceed the threshold of 1, so the first pixel stays clear and the second sets
    // 0x40. The ninth opens the second byte, and the third byte is not touched.
    VxSurfaceAlphaToMask(pixels, sizeof pixels, mask, 3, 9, 1, 1);
    EXPECT_THAT(mask, ElementsAre(0x40, 0x80, 0xFF));

    uint32_t masked[] = {0x123456, 0x123456, 0x123456};
    // Reading starts at bit 7 and crosses into the second byte.
    VxSurfaceMaskToPixels(masked, sizeof masked, mask, 3, 7, 3, 1);
    EXPECT_THAT(masked, ElementsAre(0, 0xFF123456, 0));
}

TEST(SurfaceMasks, CutARasterToAMaskThatOverhangsIt)
{
    std::vector<uint32_t> pixels(4, 0x00FF0000);
    uint8_t alphas[] = {255, 51};
    VxGRaster raster{VxGRasterFormat::Opaque, 2, 2, 8, pixels.data()};
    // The mask's first column falls at x = -1, off the raster, so only 51 counts, at (0, 1).
    // Pixels the mask does not reach are cleared, and the raster therefore gains an alpha channel.
    VxRasterApplyMask(raster, {VxGRasterFormat::Alpha, 2, 1, 2, alphas}, -1, 1);
    EXPECT_THAT(pixels, ElementsAre(0, 0, 0x33330000, 0));
    EXPECT_EQ(raster.format, VxGRasterFormat::Premultiplied);
}

} // namespace
