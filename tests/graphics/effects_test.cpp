#include <cmath>
#include <random>

#include "graphics/effects.h"
#include "graphics/effects/blur.h"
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
    ASSERT_TRUE(VxGBlurMask(dot, {2.5, 0}, 0, blurred));
    ASSERT_EQ(blurred.bounds(), (VxGBox{2, 5, 9, 6}));
    // 84 84 84, then 27 55 83 55 27.
    EXPECT_EQ(std::vector<int>(blurred.at(2, 5), blurred.at(9, 5)), (std::vector{8, 27, 54, 64, 54, 27, 8}));

    solid.transform([](uint8_t) { return 255; });
    ASSERT_TRUE(VxGBlurMask(solid, {3, 3}, 0, blurred));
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
        const int a = std::max(rx, 1), b = std::max(ry, 1);
        for (int y = -ry; y < 30 + ry; ++y) {
            for (int x = -rx; x < 30 + rx; ++x) {
                const bool isNear = std::ranges::any_of(covered, [&](auto point) {
                    const int dx = x - point.first, dy = y - point.second;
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
    VxGContextConcatCTM(sheet, {-1, 0, 0, 1, 5, 0});
    VxGContextClipToRect(sheet, {0, 0, 4, 1});
    VxGContextSetOpacity(sheet, 0.5);
    fillWithEffects(sheet, {1, 0, 1, 1}, {.outerGlow = {{.color = kRed, .size = 2, .spread = 1}}});
    EXPECT_EQ(sheet.pixels(), (Pixels{0, 0, 0x7F7F0000, 0x7F000000, 0x7F7F0000}));
}

TEST(Effects, OneThatIsTooLargeLeavesTheShapeAsItIs)
{
    const Sheet sheet(2, 1);
    fillWithEffects(sheet, {1, 0, 1e6, 1e6}, {.outerGlow = {{.color = kRed, .size = 1e6}}});
    EXPECT_EQ(sheet.picture(), ".#");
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
                VxGContextSetClipToRect(pieces, {static_cast<float>(x), static_cast<float>(y), 6, 4});
                fillWithEffects(pieces, {12, 12, 24, 24}, effects);
            }
        }
        EXPECT_EQ(whole.pixels(), pieces.pixels());
    }
}

} // namespace
