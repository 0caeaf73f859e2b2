/*
 * Checks blending at three grains: modes with a formula against the same sum in floating point,
 * the legacy modes against literal colors, and whole spans against single pixels. Pixels are 32
 * bits with alpha in the top byte and colors already multiplied by it, and the blend function
 * takes the destination before the source. The random pixels come from generators with fixed
 * seeds, so a failure repeats.
 */
#include <cmath>
#include <random>
#include <utility>

#include "graphics/blend.h"
#include "graphics/pixel_math.h"
#include "tests/graphics/sheet.h"

using enum VxGBlendMode;

namespace {

// A quarter are empty, a quarter opaque and half of any alpha. Multiplying by alpha keeps a color
// from exceeding it, without which the quotients in the formula test would pass 1.
uint32_t randomPixel(std::mt19937& random)
{
    const uint32_t pixel = random(), kind = random() % 4;
    return kind == 0 ? 0 : VxGPixelPremultiply(kind == 1 ? pixel | kVxGAlphaMask : pixel);
}

double hardLight(double s, double d)
{
    // The source picks the branch, and the two meet at s = 0.5, where both give d. Overlay passes
    // its arguments swapped, so there the destination picks.
    return s <= 0.5 ? 2 * s * d : 1 - 2 * (1 - s) * (1 - d);
}

double softLight(double s, double d)
{
    // Both curves give 0.5 at d = 0.25, so there is no step between them.
    const double lifted = d <= 0.25 ? ((16 * d - 12) * d + 4) * d : std::sqrt(d);
    return s <= 0.5 ? d - (1 - 2 * s) * d * (1 - d) : d + (2 * s - 1) * (lifted - d);
}

// A pixel has three parts: where only the source is, where only the destination is, and where both are.
struct Formula {
    VxGBlendMode mode;
    bool keepsSource, keepsDestination;
    // Takes colors with the alpha divided out. Null stands for an overlap that is left empty.
    double (*overlap)(double source, double destination);
};

TEST(Blend, StandardModesFollowTheirFormulas)
{
    const auto source = [](double s, double) { return s; };
    const auto destination = [](double, double d) { return d; };
    // Dodge and burn settle their ends before dividing: a source of 1 gives 1 and a source of 0
    // gives 0, so neither divides by zero.
    const Formula formulas[] = {
        {Clear, false, false, nullptr},
        {SourceOver, true, true, source},
        {SourceIn, false, false, source},
        {SourceOut, true, false, nullptr},
        {SourceAtop, false, true, source},
        {DestinationOver, true, true, destination},
        {DestinationIn, false, false, destination},
        {DestinationOut, false, true, nullptr},
        {DestinationAtop, true, false, destination},
        {Xor, true, true, nullptr},
        {LegacyBlendSrc, true, false, source},
        {LegacyBlendDst, false, true, destination},
        {Multiply, true, true, [](double s, double d) { return s * d; }},
        {Screen, true, true, [](double s, double d) { return s + d - s * d; }},
        {Overlay, true, true, [](double s, double d) { return hardLight(d, s); }},
        {Darken, true, true, [](double s, double d) { return std::min(s, d); }},
        {Lighten, true, true, [](double s, double d) { return std::max(s, d); }},
        {ColorDodge, true, true, [](double s, double d) { return s + d >= 1 ? 1 : d / (1 - s); }},
        {ColorBurn, true, true, [](double s, double d) { return s + d <= 1 ? 0 : 1 - (1 - d) / s; }},
        {SoftLight, true, true, softLight},
        {HardLight, true, true, hardLight},
        {Difference, true, true, [](double s, double d) { return std::abs(s - d); }},
        {Exclusion, true, true, [](double s, double d) { return s + d - 2 * s * d; }},
    };
    std::mt19937 random(1);
    for (const auto& [mode, keepsSource, keepsDestination, overlap] : formulas) {
        for (int trial = 0; trial < 500; ++trial) {
            const uint32_t s = randomPixel(random), d = randomPixel(random), result = VxGBlendPixel(mode, d, s);
            const double sa = (s >> 24) / 255.0, da = (d >> 24) / 255.0;
            for (int shift : {0, 8, 16, 24}) {
                const double sc = (s >> shift & 255) / 255.0, dc = (d >> shift & 255) / 255.0;
                // Each side counts by the share that the other leaves free. With SourceOver and
                // both alphas at 0.5, alpha is 0.25 + 0.25 here and 0.25 more from the overlap, so
                // 0.75.
                double expected = keepsSource * sc * (1 - da) + keepsDestination * dc * (1 - sa);
                // An alpha of zero has no color to divide out and no overlap to add. In the alpha
                // channel the overlap counts as full, whatever the mode mixes.
                if (overlap && sa * da != 0)
                    expected += sa * da * (shift == 24 ? 1 : overlap(sc / sa, dc / da));
                ASSERT_NEAR(result >> shift & 255, expected * 255, 1.01)
                    << int(mode) << std::hex << ' ' << s << ' ' << d;
            }
        }
    }
    // Channels add up and stop at 255: alpha 0x90 + 0x90 and red 0x80 + 0x90 both pass it, while
    // green is 0x10 + 0x20.
    EXPECT_EQ(VxGBlendPixel(PlusLighter, 0x90801000, 0x90902001), 0xFFFF3001);
}

TEST(Blend, LegacyModesCombineOpaqueColors)
{
    // Made from destination CC 00 20 and source F0 0C 10. For red, adding gives 0x1BC, which
    // AddPin holds at FF and AddOver wraps to BC; for blue, SubOver takes 20 from 10 and wraps to
    // F0, where SubPin stops at 00.
    const std::pair<VxGBlendMode, uint32_t> cases[] = {
        {LegacyClear, 0x000000},      {LegacySrcAnd, 0xC00000},    {LegacySrcAndReverse, 0x300C10},
        {LegacySrcCopy, 0xF00C10},    {LegacyNotSrcAnd, 0x0C0020}, {LegacyNoop, 0xCC0020},
        {LegacySrcXor, 0x3C0C30},     {LegacySrcOr, 0xFC0C30},     {LegacyNotSrcAndReverse, 0x03F3CF},
        {LegacyNotSrcXor, 0xC3F3CF},  {LegacyReverse, 0x33FFDF},   {LegacySrcOrReverse, 0xF3FFDF},
        {LegacyNotSrcCopy, 0x0FF3EF}, {LegacyNotSrcOr, 0xCFF3EF},  {LegacyNotSrcOrReverse, 0x3FFFFF},
        {LegacySet, 0xFFFFFF},        {LegacyBlend, 0xDE0618},     {LegacyAddPin, 0xFF0C30},
        {LegacyAddOver, 0xBC0C30},    {LegacySubPin, 0x240C00},    {LegacyTransparent, 0xF00C10},
        {LegacyAddMax, 0xF00C20},     {LegacySubOver, 0x240CF0},   {LegacyAdMin, 0xCC0010},
    };
    for (const auto& [mode, color] : cases) {
        EXPECT_EQ(VxGBlendPixel(mode, 0xFFCC0020, 0xFFF00C10), kBlack | color) << int(mode);
        // Where one pixel is empty there is no overlap, so the other comes through unchanged, even
        // for LegacyClear.
        EXPECT_EQ(VxGBlendPixel(mode, 0x80102030, 0), 0x80102030) << int(mode);
        EXPECT_EQ(VxGBlendPixel(mode, 0, 0x80102030), 0x80102030) << int(mode);
    }
}

TEST(Blend, LegacyModesWeighTheOverlap)
{
    // Red 64 of 128 is 127, which reverses to 128; the overlap is 64 and each pixel shows 127/255 of itself.
    EXPECT_EQ(VxGBlendPixel(LegacyNotSrcCopy, 0x80000080, 0x80400000), 0xBF404080);
    // The source is black both times, so here its alpha decides: at half the red stays whole, at
    // full it is replaced.
    EXPECT_EQ(VxGBlendPixel(LegacyTransparent, kRed, 0x80000000), kRed);
    EXPECT_EQ(VxGBlendPixel(LegacyTransparent, kRed, kBlack), kBlack);
}

TEST(Blend, ModesWithoutAFormulaAreSourceOver)
{
    for (int32_t mode : {1, 11, 24, 25, 26, 27, 31, 54, -1})
        EXPECT_EQ(VxGBlendPixel(VxGBlendMode{mode}, kBlue, 0x80800000), 0xFF80007F) << mode;
}

TEST(Blend, WholeSpansGiveWhatSinglePixelsDo)
{
    std::mt19937 random(2);
    for (size_t count = 1; count < 200; ++count) {
        std::vector<uint32_t> source(count), before(count);
        std::vector<uint8_t> coverage(count);
        for (size_t i = 0; i < count; ++i) {
            source[i] = randomPixel(random) | (i / 8 % 3 == 0 ? kVxGAlphaMask : 0);
            before[i] = randomPixel(random);
            // Runs of 40 alike in kind: pixels 0 to 39 random, 40 to 79 full, 80 to 119 none, then
            // random again.
            coverage[i] = i / 40 % 3 == 0 ? random() : i / 40 % 3 == 1 ? 255 : 0;
        }
        // Every third length passes no coverage, which must count as 255 throughout.
        const bool isMasked = count % 3 != 0;
        const uint32_t color = source.back();
        std::vector<uint32_t> shaded = before, colored = before;
        VxGBlendModeGetSpanProc(SourceOver)(shaded.data(), source.data(), isMasked ? coverage.data() : nullptr, count);
        VxGBlendColorOver(colored.data(), color, isMasked ? coverage.data() : nullptr, count);
        for (size_t i = 0; i < count; ++i) {
            const uint32_t covered = isMasked ? coverage[i] : 255;
            ASSERT_EQ(shaded[i], VxGPixelSourceOver(before[i], VxGPixelScale(source[i], covered)));
            ASSERT_EQ(colored[i], VxGPixelSourceOver(before[i], VxGPixelScale(color, covered)));
        }
    }
}

TEST(Blend, ChannelsRoundToTheNearestByteHalvesUp)
{
    // Adding a half to the float just under a half gives 1 exactly, which a plain truncation then keeps.
    const float underHalf = std::nextafter(0.5f, 0.0f);
    EXPECT_EQ(VxGNearestByte(underHalf), 0u);
    // As a float this would become 0.5 and give 1, so the double must be rounded without being
    // narrowed.
    EXPECT_EQ(VxGNearestByte(std::nextafter(0.5, 0.0)), 0u);
    const std::pair<float, uint32_t> cases[] = {{0, 0},        {0.5f, 1},     {1.49f, 1},
                                                {127.5f, 128}, {254.5f, 255}, {255, 255}};
    for (const auto& [channel, byte] : cases)
        EXPECT_EQ(VxGNearestByte(channel), byte) << channel;
}

} // namespace
