/*
 * Tests blurring at two levels: the mask filters called directly, and effects drawn through a
 * context that begins with a shape, is filled and ends. Between them stands the sizing step, which
 * decides how large a layer must be for a clip and takes the cost of blurs from a budget, dropping
 * effects that it cannot pay for. The context holds such a budget as well, and one test reads and
 * sets it in the context's own record.
 */
#include <cmath>
#include <random>

#include "graphics/context/context_record.h"
#include "graphics/effects.h"
#include "graphics/effects/blur.h"
#include "graphics/effects/compositor.h"
#include "tests/graphics/sheet.h"

using Pixels = std::vector<uint32_t>;

namespace {

void fillWithEffects(const Sheet& sheet, const VxGRectangle& shape, const VxGBitmapEffects& effects)
{
    VxGContextBeginWithEffects(sheet, shape, effects);
    sheet.fill(shape);
    VxGContextEnd(sheet);
}

TEST(Blur, IsThreeTruncatingBoxFiltersEachWay)
{
    VxGMask dot, solid, blurred;
    ASSERT_TRUE(dot.reset({5, 5, 6, 6}) && solid.reset({0, 0, 20, 20}));
    *dot.at(5, 5) = 255;
    // A size of 2.5 makes boxes three pixels wide, each adding a pixel on either side, so column 5
    // grows to 2 through 8. Truncation costs one even where a third is exact: 255 gives 84, not
    // 85.
    ASSERT_TRUE(VxGBlurMask(dot, {2.5, 0}, 0, blurred));
    ASSERT_EQ(blurred.bounds(), (VxGBox{2, 5, 9, 6}));
    // 84 84 84, then 27 55 83 55 27.
    EXPECT_EQ(std::vector<int>(blurred.at(2, 5), blurred.at(9, 5)), (std::vector{8, 27, 54, 64, 54, 27, 8}));

    solid.transform([](uint8_t) { return 255; });
    ASSERT_TRUE(VxGBlurMask(solid, {3, 3}, 0, blurred));
    // Six passes, three each way, each take one from 255.
    EXPECT_EQ(*blurred.at(10, 10), 249);
    EXPECT_FALSE(VxGBlurMask(solid, {1e30, 3}, 0.5, blurred));
}

TEST(Blur, SpreadCoversWhatIsStrictlyInsideTheEllipse)
{
    std::mt19937 random(3);
    for (const auto& [rx, ry] : {std::pair{1, 1}, {5, 5}, {7, 2}, {3, 9}, {4, 0}, {0, 4}}) {
        VxGMask source, spread;
        ASSERT_TRUE(source.reset({0, 0, 30, 30}));
        std::vector<std::pair<int, int>> covered;
        for (int i = 0; i < 8; ++i) {
            const auto [x, y] = covered.emplace_back(random() % 30, random() % 30);
            *source.at(x, y) = 1;
        }
        ASSERT_TRUE(VxGSpreadMask(source, rx, ry, spread));
        // A radius of zero is treated as 1: the strict comparison then admits a distance of 0
        // alone, so nothing spreads that way.
        const int a = std::max(rx, 1), b = std::max(ry, 1);
        for (int y = -ry; y < 30 + ry; ++y) {
            for (int x = -rx; x < 30 + rx; ++x) {
                const bool isNear = std::ranges::any_of(covered, [&](auto point) {
                    const int dx = x - point.first, dy = y - point.second;
                    // The ellipse equation multiplied out to stay in integers. With both radii 5,
                    // a distance of 3 and 4 asks whether 625 < 625, so the rim is left out.
                    return dx * dx * b * b + dy * dy * a * a < a * a * b * b;
                });
                ASSERT_EQ(*spread.at(x, y), isNear ? 255 : 0) << rx << ' ' << ry << " at " << x << ' ' << y;
            }
        }
    }
}

TEST(Effects, EachLiesWhereItShould)
{
    constexpr VxGColor kHalfBlack = 0x80000000, kHalfRed = 0x80800000;
    // The shape fills pixels 1 and 2 of four. In the half black cases, pixel 2 has alpha 0x80 over
    // a shadow of 0x80, giving C0; knockout first halves the shadow there to 0x40, giving A0.
    const std::tuple<VxGColor, VxGBitmapEffects, Pixels> cases[] = {
        {kBlack, {.dropShadow = {{.color = 0x80FF0000, .xOffset = 1.9}}}, {0, kBlack, kBlack, kHalfRed}},
        {kHalfBlack, {.dropShadow = {{.color = kRed, .xOffset = 1}}}, {0, kHalfBlack, 0xC0400000, kHalfRed}},
        {kHalfBlack,
         {.dropShadow = {{.color = kRed, .xOffset = 1, .knockout = true}}},
         {0, kHalfBlack, 0xA0200000, kHalfRed}},
        {kBlack, {.outerGlow = {{.color = kRed, .size = 2, .spread = 1}}}, {kRed, kBlack, kBlack, kRed}},
        {kBlack, {.innerShadow = {{.color = kRed, .xOffset = 1}}}, {0, kRed, kBlack, 0}},
        {kBlack, {.innerGlow = {{.color = kRed, .source = VxGGlowSource::Center}}}, {0, kRed, kRed, 0}},
        {kBlack, {.innerGlow = {{.color = kRed}}}, {0, kBlack, kBlack, 0}},
        {kWhite, {.colorOverlay = {{kRed, VxGBlendMode::Difference}}}, {0, 0xFF00FFFF, 0xFF00FFFF, 0}},
        {kBlack,
         {.dropShadow = {{.color = kRed, .size = NAN, .spread = NAN, .xOffset = 1e30}}},
         {0, kBlack, kBlack, 0}},
    };
    for (int index = 0; const auto& [color, effects, pixels] : cases) {
        const Sheet sheet(4, 1);
        VxGContextSetFillColor(sheet, color);
        fillWithEffects(sheet, {1, 0, 2, 1}, effects);
        EXPECT_EQ(sheet.pixels(), pixels) << index++;
    }
}

TEST(Effects, OpacityAppliesToShapeAndEffectsAsOneUnderAMirror)
{
    const Sheet sheet(5, 1);
    // Mirrors x to 5 - x: the shape lands on pixel 3, the clip on pixels 1 to 4, and the glow on
    // either side of the shape.
    VxGContextConcatCTM(sheet, {-1, 0, 0, 1, 5, 0});
    VxGContextClipToRect(sheet, {0, 0, 4, 1});
    VxGContextSetOpacity(sheet, 0.5);
    fillWithEffects(sheet, {1, 0, 1, 1}, {.outerGlow = {{.color = kRed, .size = 2, .spread = 1}}});
    EXPECT_EQ(sheet.pixels(), (Pixels{0, 0, 0x7F7F0000, 0x7F000000, 0x7F7F0000}));
}

TEST(Effects, OneThatIsTooLargeLeavesTheShapeAsItIs)
{
    const Sheet sheet(2, 1);
    // The glow is dropped rather than the drawing, so pixel 1 is still filled.
    fillWithEffects(sheet, {1, 0, 1e6, 1e6}, {.outerGlow = {{.color = kRed, .size = 1e6}}});
    EXPECT_EQ(sheet.picture(), ".#");
}

TEST(Effects, TheBudgetPaysForEachBlurOrLeavesItOut)
{
    // Within a shape of 100 x 100 a clip of 20 x 20. The shadow needs 40 x 40 of the shape, and the glow 28 x 28 within
    // that; of a layer of 40 x 40, the shadow blurs 60 x 60 and the glow 48 x 48.
    const VxGBox shape{0, 0, 100, 100}, clip{40, 40, 60, 60};
    const VxGBitmapEffects all{.colorOverlay = {{kRed}},
                               .outerGlow = {{.color = kRed, .size = 4}},
                               .dropShadow = {{.color = kBlue, .size = 10, .xOffset = 5}}};
    // The shadow costs 60 x 60 = 3600 and is settled first. A budget of 5000 keeps 1400, too
    // little for the glow's 2304; 3000 cannot pay for the shadow but pays for the glow, leaving
    // 696. With the shadow the area is the clip moved back by 5 and grown by 10; with the glow
    // alone it is the clip grown by 4.
    const struct {
        int64_t budget, left;
        VxGBox area;
        bool hasShadow, hasGlow;
    } cases[] = {
        {1'000'000, 1'000'000 - 3600 - 2304, {25, 30, 65, 70}, true, true},
        {5000, 1400, {25, 30, 65, 70}, true, false},
        {3000, 696, {36, 36, 64, 64}, false, true},
        {1000, 1000, clip, false, false},
    };
    for (const auto& [budget, left, area, hasShadow, hasGlow] : cases) {
        // The call removes what it cannot pay for from the effects it is given, so each case
        // starts from a fresh copy.
        VxGBitmapEffects effects = all;
        int64_t spent = budget;
        EXPECT_EQ(VxGEffectsGetLayerArea(effects, VxGAffineTransformMakeIdentity(), shape, clip, spent), area)
            << budget;
        EXPECT_EQ(spent, left) << budget;
        EXPECT_EQ(effects.dropShadow.has_value(), hasShadow) << budget;
        EXPECT_EQ(effects.outerGlow.has_value(), hasGlow) << budget;
        EXPECT_TRUE(effects.colorOverlay) << budget;
    }

    // One that is too large to blur is left out without being paid for, and so is what only it would need.
    VxGBitmapEffects huge{.innerShadow = {{.size = 5000}}};
    int64_t budget = VxGBlurBudgetOfContext(1);
    EXPECT_EQ(VxGEffectsGetLayerArea(huge, VxGAffineTransformMakeIdentity(), {-1000, 0, 100, 100}, clip, budget), clip);
    EXPECT_FALSE(huge.innerShadow);
    EXPECT_EQ(budget, VxGBlurBudgetOfContext(1));
}

TEST(Effects, EachDrawingOfAContextHasTheWholeBudget)
{
    // A shape just left of the sheet casts its shadow onto it. The context is kept and drawn into again and again, as
    // a script's canvas is, and each drawing ends when its image is taken. Spending the real budget would take seconds
    // of blurs, so the context starts as one would that has little of it left: enough for two shadows.
    const Sheet sheet(4, 1);
    VxGContext& record = *static_cast<VxGContextRef>(sheet);
    const auto drawFrame = [&] {
        // Frames can compare equal only if they start from the same pixels, so the memory is
        // cleared directly, without a drawing call.
        std::fill_n(static_cast<uint32_t*>(VxGContextGetPixelPtr(sheet)), 4, 0);
        fillWithEffects(sheet, {-40, -20, 40, 40}, {.dropShadow = {{.color = kBlue, .size = 10, .xOffset = 2}}});
        return sheet.pixels();
    };
    // Read before anything is drawn, so the difference after one frame is the cost of one shadow.
    const int64_t whole = record.blurBudget;
    const Pixels shadowed = drawFrame();
    const int64_t cost = whole - record.blurBudget;
    // Without a real cost and a visible shadow, the comparisons below would hold for empty frames
    // too.
    ASSERT_GT(cost, 0);
    ASSERT_GT(sheet.alphaAt(3, 0), 0);

    for (const bool takesImages : {true, false}) {
        // Pays for frames 0 and 1. Taking the image sets the budget back to the whole, so with
        // images the later frames have their shadow as well.
        record.blurBudget = 2 * cost;
        for (int frame = 0; frame < 10; ++frame) {
            const Pixels pixels = drawFrame();
            if (!takesImages) {
                // One drawing stays bounded: its third shadow is left out.
                EXPECT_EQ(pixels == shadowed, frame < 2) << frame;
                continue;
            }
            EXPECT_EQ(pixels, shadowed) << frame;
            VxGOwnedImage image;
            ASSERT_TRUE(VxGContextCopyImage(sheet, image));
            EXPECT_EQ(record.blurBudget, whole) << frame;
        }
    }
}

TEST(Effects, RedrawingInPiecesGivesTheSamePixels)
{
    const VxGShadowEffect shadow{.color = kBlue, .size = 6, .spread = 0.4, .xOffset = 4.5, .yOffset = -3.5};
    const VxGGlowEffect glow{.color = 0xC0FF0000, .size = 5};
    const VxGBitmapEffects cases[] = {
        {.dropShadow = shadow}, {.innerShadow = shadow}, {.outerGlow = glow}, {.innerGlow = glow}};
    for (const VxGBitmapEffects& effects : cases) {
        const Sheet whole(48, 48), pieces(48, 48);
        fillWithEffects(whole, {12, 12, 24, 24}, effects);
        for (int y = 0; y < 48; y += 4) {
            for (int x = 0; x < 48; x += 6) {
                // Replaces the last clip, so the 96 pieces of 6 x 4 tile the sheet without
                // overlap, and no pixel gets an effect twice.
                VxGContextSetClipToRect(pieces, {static_cast<float>(x), static_cast<float>(y), 6, 4});
                fillWithEffects(pieces, {12, 12, 24, 24}, effects);
            }
        }
        // Whatever a piece leaves out of its blur for lying too far from its clip must not show,
        // even at the seams.
        EXPECT_EQ(whole.pixels(), pieces.pixels());
    }
}

} // namespace
