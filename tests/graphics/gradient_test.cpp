/*
 * Checks the colors that gradients give to single pixels. A small struct holds the parameters of a
 * gradient, with defaults, so that a case names only what it changes. Reading a pixel makes a new
 * sheet, sets a plain color and then the gradient, and fills one column, so no drawing state
 * passes from one reading to the next.
 */
#include <cmath>

#include "tests/graphics/sheet.h"

using enum VxGGradientFunction;

namespace {

// From black to white.
struct Ramp {
    VxGGradientFunction function = Linear;
    bool mirror = false, wrap = false;
    uint32_t repeats = 1;
    VxGAffineTransform transform{256, 0, 0, 256};
    VxGImageFilter filter = VxGImageFilter::None;
    std::vector<float> offsets{0, 1};
    std::vector<VxGColor> colors{kBlack, kWhite};

    uint32_t at(int x, int y) const
    {
        const Sheet sheet(x + 1, y + 1);
        // This color shows only if the gradient is not taken up. It then reads as 0x40400000,
        // because the sheet holds premultiplied pixels.
        VxGContextSetFillColor(sheet, 0x40FF0000);
        VxGContextSetFillGradient(sheet, function, offsets, colors, mirror, wrap, repeats, transform, filter);
        VxGContextClipToRect(sheet, {float(x), 0, 1, float(y + 1)});
        sheet.fill();
        return sheet.at(x, y);
    }

    // Any color channel would do for a gray ramp; this takes the lowest byte.
    int grayAt(int x, int y = 0) const { return at(x, y) & 255; }
};

TEST(Gradient, LinearStepsAreTruncated)
{
    // The middle of pixel 128 is at 128.5 / 256, or 127.998 on a scale of 255, and gives 127.
    for (const auto& [x, gray] : {std::pair{0, 0}, {128, 127}, {256, 254}, {257, 255}})
        EXPECT_EQ(Ramp().at(x, 0), kBlack | gray * 0x010101) << x;
}

TEST(Gradient, EachFunctionHasItsShape)
{
    // The middle of this pixel is at (-0.305, 0.405).
    const double u = 0.305, v = 0.405, radius = std::hypot(u, v), turn = std::atan2(v, -u) / (2 * M_PI);
    const std::pair<VxGGradientFunction, double> cases[] = {
        {Linear, 0}, {Radial, radius},           {Conical, turn}, {Diamond, v}, {Spiral, radius - turn},
        {XY, u * v}, {SqrtXY, std::sqrt(u * v)},
    };
    for (const auto& [function, position] : cases) {
        for (VxGImageFilter filter : {VxGImageFilter::None, VxGImageFilter::High}) {
            // The position follows from the middle of pixel (19, 50): (19.5 - 50) / 100 and (50.5
            // - 10) / 100. Linear is zero because x lies before the start.
            const Ramp ramp{.function = function, .transform = {100, 0, 0, 100, 50, 10}, .filter = filter};
            EXPECT_NEAR(ramp.grayAt(19, 50), position * 255, 1.5) << int(function);
        }
    }
}

TEST(Gradient, MirrorsWrapsAndRepeats)
{
    // At -0.2, 0.2, 0.6 and 1.2.
    const std::pair<Ramp, std::array<int, 4>> cases[] = {
        {{.repeats = 3}, {0, 153, 204, 255}},
        {{.wrap = true}, {204, 51, 153, 51}},
        {{.mirror = true, .repeats = 2}, {0, 102, 204, 0}},
        {{.mirror = true, .repeats = 3}, {0, 153, 51, 255}},
        {{.mirror = true, .wrap = true, .repeats = 0}, {51, 51, 153, 204}},
    };
    // Each case is copied, since the transform is replaced below.
    for (auto [ramp, grays] : cases) {
        ramp.transform = {1285, 0, 0, 1285, 257, 0};
        for (size_t i = 0; const int x : {0, 514, 1028, 1799})
            EXPECT_NEAR(ramp.grayAt(x), grays[i++], 1) << x << ' ' << ramp.repeats;
    }
}

TEST(Gradient, StopsKeepTheirOrderAndAlpha)
{
    Ramp edge{.transform = {5, 0, 0, 5}, .offsets = {0, 0.5, 0.5, 1}, .colors = {kRed, kRed, kBlue, kBlue}};
    EXPECT_EQ(edge.at(1, 0), kRed);
    EXPECT_EQ(edge.at(3, 0), kBlue);
    edge.filter = VxGImageFilter::Low;
    // The middle of pixel 2 is exactly on the edge at 0.5, so filtering mixes half of each color.
    EXPECT_EQ(edge.at(2, 0), 0xFF7F007F);

    EXPECT_EQ((Ramp{.offsets = {0.5}, .colors = {0x80FF0000}}.at(3, 0)), 0x80800000);
    // The stops are not sorted by offset. Sorting would put blue at 0.2, and the pixel at 0.5
    // would be a mixture instead of red.
    EXPECT_EQ((Ramp{.offsets = {0.1, 0.9, 0.2, 1}, .colors = {kRed, kRed, kBlue, kBlue}}.at(128, 0)), kRed);
    EXPECT_EQ((Ramp{.offsets = {}, .colors = {}}.at(0, 0)), 0x40400000);
    EXPECT_EQ((Ramp{.function = VxGGradientFunction{7}}.at(0, 0)), 0);
}

TEST(Gradient, SurvivesExtremeTransforms)
{
    EXPECT_NEAR((Ramp{.transform = {65535, 0, 0, 65535, -49151, 0}}.grayAt(0)), 191, 1);
    // At a size of 0.9 this pixel is far past the end of the ramp, yet black, the first color, is
    // expected, as it is for sizes that are not finite.
    for (float size : {0.9f, NAN, INFINITY})
        EXPECT_EQ((Ramp{.transform = {size, 0, 0, size}}.at(9, 0)), kBlack) << size;
}

} // namespace
