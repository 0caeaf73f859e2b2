/*
 * Draws on small sheets and compares the result with expected pictures or pixels. A picture has
 * one character for a pixel, '.' for empty, '#' for full and '+' for partial, with '|' between
 * rows. The tests follow the state that a context carries from call to call: its validity, the
 * saved settings with transform and clip, and the layers that begin and end.
 */
#include "graphics/region.h"
#include "tests/graphics/sheet.h"

namespace {

TEST(Context, RefusesImpossibleBitmaps)
{
    VxGOwnedContext context;
    uint32_t pixels[4];
    // 0x10000 squared is 2^32, which is 0 in 32 bits, so the size has to be reckoned wider, or
    // this would pass for an empty bitmap, which is allowed.
    EXPECT_FALSE(VxGContextCreate(0x10000, 0x10000, true, context));
    EXPECT_FALSE(VxGContextCreate(UINT32_MAX, UINT32_MAX, true, context));
    EXPECT_FALSE(VxGContextCreateWithPixels(2, 2, 4, pixels, true, context));
    EXPECT_TRUE(VxGContextCreate(0, 0, true, context));
}

TEST(Context, MisuseMakesItInvalidForGood)
{
    void (*const misuses[])(VxGContextRef) = {
        VxGContextRestore,
        [](VxGContextRef context) { VxGContextMoveTo(context, {}), VxGContextBeginPath(context); },
        [](VxGContextRef context) { VxGContextAddPath(context, nullptr); },
    };
    for (const auto misuse : misuses) {
        const Sheet sheet(1, 1);
        // An end without a layer and a fill without a path are no misuse, which sets them apart
        // from the calls under test.
        VxGContextEnd(sheet);
        VxGContextFill(sheet);
        EXPECT_TRUE(VxGContextIsValid(sheet));
        misuse(sheet);
        sheet.fill();
        EXPECT_FALSE(VxGContextIsValid(sheet));
        EXPECT_EQ(sheet.picture(), ".");
    }
}

TEST(Context, RestoresSettingsTransformAndClip)
{
    const Sheet sheet(100, 100);
    VxGContextSetFillRGBAColor(sheet, 1.5, -0.2, 0.5, 1);
    VxGContextSave(sheet);
    VxGContextSetFillColor(sheet, kBlue);
    VxGContextScaleCTM(sheet, 2, 2);
    // In device pixels this is 20 to 220, cut at 100 by the sheet; halved again, that is 10 to 50.
    VxGContextClipToRect(sheet, {10, 10, 100, 100});
    EXPECT_EQ(VxGContextGetClipBounds(sheet), (VxGRectangle{10, 10, 40, 40}));
    // Replaces the clip instead of narrowing it: device 10 to 30 begins outside the former clip,
    // which began at 20.
    VxGContextSetClipToRect(sheet, {5, 5, 10, 10});
    EXPECT_EQ(VxGContextGetDeviceClipBounds(sheet), (VxGRectangle{10, 10, 20, 20}));
    VxGContextScaleCTM(sheet, 0, 1);
    EXPECT_EQ(VxGContextGetClipBounds(sheet), VxGRectangle{});
    VxGContextRestore(sheet);
    sheet.fill({0, 0, 1, 1});
    EXPECT_EQ(sheet.at(0, 0), 0xFFFF007F);
    EXPECT_EQ(sheet.ink(), 1);
}

TEST(Context, ClipsToRegionsAlsoInsideLayers)
{
    VxGOwnedRegion region;
    ASSERT_TRUE(VxGRegionCreate(region));
    VxGRegionAddRect(region, {0, 0, 2, 1});
    // Moved by the translation, this spans columns 4 to 8 of row 2, and the sheet ends after
    // column 5.
    VxGRegionAddRect(region, {3, 1, 5, 1});
    const Sheet sheet(6, 3);
    VxGContextTranslateCTM(sheet, 1, 1);
    VxGContextClipToRegion(sheet, region);
    VxGContextBegin(sheet, true);
    sheet.fill();
    VxGContextEnd(sheet);
    EXPECT_EQ(sheet.picture(), "......|.##...|....##");
    VxGContextClipToRect(sheet, {1, 0, 2, 2});
    EXPECT_EQ(VxGContextGetDeviceClipBounds(sheet), (VxGRectangle{2, 1, 1, 1}));
}

TEST(Context, SmoothClipsArePartialButHardInsideLayers)
{
    for (const auto& [inLayer, picture] : {std::pair{false, "+##+."}, {true, "+##.."}}) {
        const Sheet sheet(5, 1);
        VxGContextSetShouldAntialias(sheet, true);
        // Covers 0.25 to 3.25, so three quarters of column 0, which is 191, and a quarter of
        // column 3. With the flag set, column 3, whose centre is past 3.25, goes missing, while
        // column 0 is still reduced once, not twice to 143.
        VxGContextClipToRect(sheet, {0.25, 0, 3, 1});
        VxGContextBegin(sheet, inLayer);
        sheet.fill();
        VxGContextEnd(sheet);
        EXPECT_EQ(sheet.picture(), picture);
        EXPECT_NEAR(sheet.alphaAt(0, 0), 191, 2);
    }

    const Sheet sheet(40, 40);
    VxGContextConcatCTM(sheet, VxGAffineTransformPostTranslate(VxGAffineTransformMakeRotation(30), 20, 20));
    VxGContextClipToRect(sheet, {-10, -10, 20, 20});
    // Keeps the right half of the turned square, 10 by 20.
    VxGContextClipToRect(sheet, {0, -50, 50, 100});
    sheet.fill();
    EXPECT_NEAR(sheet.ink(), 200, 4);
}

TEST(Context, LayersCompositeAsOne)
{
    const Sheet sheet(4, 1);
    VxGContextClipToRect(sheet, {1, 0, 3, 1});
    VxGContextSetOpacity(sheet, 0.5);
    VxGContextBegin(sheet, false);
    // The layer starts at the clip's left edge, so its columns are one less than the sheet's.
    EXPECT_EQ(VxGContextGetDeviceTransform(sheet), VxGAffineTransformMakeTranslation(-1, 0));
    VxGOwnedImage layer;
    ASSERT_TRUE(VxGContextCopyImage(sheet, layer));
    EXPECT_EQ(VxGImageGetWidth(layer), 3);
    EXPECT_EQ(VxGContextGetWidth(sheet), 4);

    VxGContextRestore(sheet);
    VxGContextBegin(sheet, false);
    sheet.fill({0, 0, 3, 1});
    VxGContextEnd(sheet);
    VxGContextSave(sheet);
    VxGContextSetFillColor(sheet, kRed);
    sheet.fill({2, 0, 1, 1});
    // Also undoes the save left open within the layer: the next fill is black again. Red replaced
    // black before the half opacity applied, so pixel 2 shows no black.
    VxGContextEnd(sheet);
    sheet.fill({3, 0, 1, 1});
    EXPECT_EQ(sheet.pixels(), (std::vector<uint32_t>{0, 0x7F000000, 0x7F7F0000, kBlack}));
}

TEST(Context, ALayerBlendsOverItsWholeRectangleAndAShapeOnlyWhereItIs)
{
    for (const auto& [inLayer, picture] : {std::pair{false, "###"}, {true, ".#."}}) {
        const Sheet sheet(3, 1);
        sheet.fill();
        VxGContextSetBlendMode(sheet, VxGBlendMode::DestinationIn);
        // The layer's empty parts take part in the blend and erase what is under them; the bare
        // fill touches pixel 1 alone.
        if (inLayer)
            VxGContextBegin(sheet, false);
        sheet.fill({1, 0, 1, 1});
        VxGContextEnd(sheet);
        EXPECT_EQ(sheet.picture(), picture);
    }
}

TEST(Context, DrawsOnOpaqueAndAlphaBitmaps)
{
    const Sheet opaque(1, 1, false);
    VxGContextSetFillColor(opaque, kRed);
    VxGContextSetBlendMode(opaque, VxGBlendMode::DestinationOver);
    opaque.fill();
    EXPECT_EQ(opaque.at(0, 0), kBlack);

    std::vector<uint8_t> alphas{9, 128, 128};
    VxGOwnedContext context;
    ASSERT_TRUE(VxGContextCreateWithRaster({VxGRasterFormat::Alpha, 3, 1, 3, alphas.data()}, context));
    // The bitmap keeps alpha alone: 128 over 128 is 128 + 128 * 127 / 255, about 192.
    VxGContextDrawImage(context, imageOf(2, {0x80000080, kRed}), {1, 0, 2, 1}, VxGImageFilter::None);
    EXPECT_EQ(alphas, (std::vector<uint8_t>{9, 192, 255}));
}

} // namespace
