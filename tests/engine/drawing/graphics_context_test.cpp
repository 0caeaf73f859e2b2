/*
 * Draws small scenes into a test canvas and compares the pixels, either as a picture of letters or
 * one by one. A picture lists the rows from the top, parted by spaces, with a dot where nothing
 * was drawn. The tables of cases go through expectPictures, which gives each case a canvas of its
 * own, so that no state passes between them. Arcs, gradients, fractional scales and text need
 * other sizes and build their own canvas. The last test turns to patterns themselves, with a
 * source that notes the density it was asked for.
 */
#include "engine/drawing/bitmap_effects.h"
#include "engine/drawing/fonts/font.h"
#include "engine/drawing/gradient_fill.h"
#include "engine/drawing/pattern.h"
#include "foundation/name.h"
#include "foundation/string.h"
#include "tests/support/test_canvas.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Context = VxDrawingContext;

// Alpha sits in the top byte, then red, green and blue, so these are opaque.
constexpr uint32_t R = 0xFFFF0000, G = 0xFF00FF00, B = 0xFF0000FF;

struct DrawingCase {
    const char* what;
    std::function<void(Context&)> draw;
    const char* picture;
};

void expectPictures(std::initializer_list<DrawingCase> cases)
{
    for (const DrawingCase& test : cases) {
        TestCanvas canvas(6, 4);
        canvas.context.setForeground(kVxBlack);
        test.draw(canvas.context);
        EXPECT_EQ(canvas.picture(), test.picture) << test.what;
        // Catches a drawing that gave the right pixels but spoiled the library's context.
        EXPECT_TRUE(VxGContextIsValid(canvas.context.getGraphicsLibraryContext())) << test.what;
    }
}

TEST(GraphicsContext, PutsShapesOnTheirPixels)
{
    expectPictures({
        {"thin outline",
         [](Context& c) {
             c.drawRect({1, 0, 4, 4});
         },
         ".####. .#..#. .#..#. .####."},
        {"fill inside a wide line",
         [](Context& c) {
             // With the flag set, a line of width 2 takes one pixel from each side of the fill,
             // and 6 by 4 shrinks to 4 by 2.
             c.setLineAttributes({.width = 2});
             c.fillRect({0, 0, 6, 4}, true);
         },
         "...... .####. .####. ......"},
        {"dot",
         [](Context& c) {
             c.drawLines({{VxPoint{2, 1}}});
         },
         "...... ..#... ...... ......"},
        {"polygon",
         [](Context& c) {
             c.fillPolygon({{VxPoint{0, 0}, {4, 0}, {0, 4}}});
         },
         "####.. ###... ##.... #....."},
        {"dashes, set before or after the style",
         [](Context& c) {
             // Given while lines are still solid, the dashes must be kept until the style asks for
             // them. Offset 1 into {1, 1} then starts the second line in a gap.
             c.setDashes(0, {{2, 1}});
             c.setLineAttributes({.style = VxLineStyle::Dashed});
             c.drawLine(0, 0, 6, 0);
             c.setDashes(1, {{1, 1}});
             c.drawLine(0, 1, 6, 1);
             c.setLineAttributes({});
             c.drawLine(0, 2, 6, 2);
         },
         "##.##. .#.#.# ###### ......"},
        {"even-odd lasts for one fill",
         [](Context& c) {
             // The two parts overlap in columns 2 and 3. Even-odd leaves that overlap empty, while
             // the second fill, moved down two rows by the origin, covers it.
             constexpr VxPoint kOverlapping[] = {{0, 0}, {4, 0}, {4, 1}, {0, 1}, {kVxPointSeparator, 0},
                                                 {2, 0}, {6, 0}, {6, 1}, {2, 1}};
             const VxPath path = VxPathCreateWithPoints(kOverlapping, false);
             c.fillPath(path, true);
             c.setOrigin(0, 2);
             c.fillPath(path, false);
         },
         "##..## ...... ###### ......"},
        {"nothing to draw",
         [](Context& c) {
             c.drawLines({});
             c.drawSegments({});
             c.fillRects({});
             c.fillPolygon({});
             c.drawPath({});
             // An arc without a sweep is empty, and so is an outline in a box one pixel wide.
             c.drawArc({0, 0, 6, 4}, 0, 0);
             c.drawArc({0, 0, 1, 4}, 0, 360);
             c.fillArc({0, 0, 6, 4}, 90, 0);
         },
         "...... ...... ...... ......"},
    });
}

TEST(GraphicsContext, SweepsArcsCounterClockwiseAndRoundsCorners)
{
    TestCanvas canvas(80, 40);
    canvas.context.setForeground(kTestRed);
    // Zero degrees points right, so this fills the top right quarter around (20, 20).
    canvas.context.fillArc({0, 0, 40, 40}, 0, 90);
    // The 20 is the corner's full width, a radius of 10: (44, 4) is painted, which a radius of 20
    // would leave bare.
    canvas.context.fillRoundRect({40, 0, 40, 40}, 20);
    EXPECT_EQ(canvas.at(28, 12), R);
    // The pixels or-ed together give zero only if each of them is empty.
    EXPECT_EQ(canvas.at(12, 12) | canvas.at(28, 28) | canvas.at(38, 2), 0);
    EXPECT_EQ(canvas.at(41, 1) | canvas.at(78, 38), 0);
    EXPECT_EQ(canvas.at(44, 4) & canvas.at(40, 10) & canvas.at(50, 0), R);
}

TEST(GraphicsContext, PlacesImagesAndPatterns)
{
    const VxGOwnedImage image = makeImage(3, {R, G, B, G, B, G, B, G, R});
    const auto pattern = std::make_shared<VxPattern>(image, 1, VxGImageFilter::None);
    const VxGAffineTransform wide = VxGAffineTransformMakeScale(2, 1);
    expectPictures({
        {"a part",
         [&](Context& c) {
             c.drawImage({image}, {1, 1, 2, 1}, {3, 2});
         },
         "...... ...... ...bg. ......"},
        {"no clip from the corner",
         [&](Context& c) {
             // The part asked for is one pixel, yet the whole image shows, doubled in width by the
             // transform.
             c.drawImage({.image = image, .transform = wide}, {0, 0, 1, 1}, {0, 1});
         },
         "...... rrggbb ggbbgg bbggrr"},
        {"half the density",
         [&](Context& c) {
             // Three pixels at density 0.5 take 3 / 0.5 = 6 units across. A density of zero counts
             // as 1, so the height stays 3.
             c.drawImage({.image = image, .xScale = 0.5f, .yScale = 0}, {0, 0, 6, 3}, {});
         },
         "rrggbb ggbbgg bbggrr ......"},
        {"nine parts",
         [&](Context& c) {
             // The corners keep their single pixel and the middle column stretches to the 4 that
             // remain of 6.
             c.drawImage({.image = image, .transform = wide, .center = {{1, 1, 1, 1}}}, {0, 0, 6, 3}, {});
         },
         "rggggb gbbbbg bggggr ......"},
        {"a centre outside the image",
         [&](Context& c) {
             c.drawImage({.image = image, .center = {{9, 9, 5, 5}}}, {0, 0, 3, 3}, {});
         },
         "rgb... gbg... bgr... ......"},
        {"a pattern at its origin, until a colour ends it",
         [&](Context& c) {
             // The origin puts the pattern's first column at x = 1, so column 0 shows its last
             // one, blue. Clearing the gradient must leave the pattern in place.
             c.setFillStyle({VxFillStyle::Tiled, pattern, {1, 0}});
             c.setGradient(nullptr);
             c.fillRect({0, 0, 6, 1});
             c.setForeground(kVxWhite);
             c.fillRect({0, 1, 2, 1});
         },
         "brgbrg ww.... ...... ......"},
    });
}

TEST(GraphicsContext, ComposesGroupsWithInkOpacityAndEffects)
{
    VxBitmapEffects effects;
    // Angle 90 casts the shadow straight down, here by two rows, and size 0 adds no blur.
    effects[VxBitmapEffectType::DropShadow] = {.color = B, .size = 0, .angle = 90, .distance = 2};
    effects[VxBitmapEffectType::ColorOverlay] = {.color = G};
    expectPictures({
        {"ink",
         [](Context& c) {
             c.setForeground(kVxWhite);
             c.fillRect({0, 0, 2, 1});
             c.setInk(VxInkMode::SrcXor);
             // White xor cyan leaves red: 0xFFFFFF ^ 0x00FFFF is 0xFF0000.
             c.setForeground(VxColorFromPixel(0x00FFFF));
             c.fillRect({1, 0, 1, 1});
         },
         "wr.... ...... ...... ......"},
        {"effects",
         [&](Context& c) {
             ASSERT_TRUE(c.beginWithEffects(effects, {1, 0, 2, 1}));
             c.setForeground(kTestRed);
             c.fillRect({1, 0, 2, 1});
             c.end();
         },
         ".gg... ...... .bb... ......"},
    });

    // Every opacity arrives as the same byte.
    for (uint32_t opacity = 0; opacity <= kVxOpaque; ++opacity) {
        TestCanvas canvas(1, 1);
        // Set before the group begins, the opacity applies once, to the group as a whole: 128
        // gives 0x80000000. Applied to the fill as well, it would give about half of that.
        canvas.context.setOpacity(static_cast<uint8_t>(opacity));
        canvas.context.begin(false);
        canvas.context.setForeground(kVxBlack);
        canvas.context.fillRect({0, 0, 1, 1});
        canvas.context.end();
        EXPECT_EQ(canvas.at(0, 0), opacity << 24);
    }
}

TEST(GraphicsContext, RunsAGradientFromItsOriginToItsPrimaryPoint)
{
    VxGradientFill gradient{
        .origin = {10, 0}, .primary = {30, 0}, .secondary = {10, 20}, .stops = {{0, R}, {65535, B}}};
    TestCanvas canvas(40, 2);
    canvas.context.setGradient(&gradient);
    canvas.context.fillRect({0, 0, 40, 1});
    EXPECT_EQ(canvas.at(5, 0), R);
    // Halfway from 10 to 30 the mix is about half blue. Before the origin and past the primary
    // point the end colours carry on.
    EXPECT_NEAR(canvas.at(20, 0) & 0xFF, 128, 12);
    EXPECT_EQ(canvas.at(35, 0), B);

    // A gradient of kind None leaves the foreground colour in charge.
    gradient.kind = VxGradientFillKind::None;
    canvas.context.setForeground(kTestGreen);
    canvas.context.setGradient(&gradient);
    canvas.context.fillRect({0, 1, 40, 1});
    EXPECT_EQ(canvas.at(20, 1), G);
}

TEST(GraphicsContext, FollowsAFractionalScale)
{
    TestCanvas half(4, 4, 0.5f);
    // One unit is half a pixel here, so the clip grows outwards to the whole pixel 0 to 1, which
    // is 0 to 2 in units.
    half.context.setClip({1, 1, 1, 1});
    EXPECT_EQ(half.context.getClip(), (VxRectangle{0, 0, 2, 2}));

    TestCanvas canvas(3, 1, 1.5f);
    canvas.context.setQuality(false);
    canvas.context.setForeground(kVxBlack);
    // The square is 1.5 pixels wide: the first pixel is full, and the second, half covered,
    // matches no letter.
    canvas.context.fillRect({0, 0, 1, 1});
    EXPECT_EQ(canvas.picture(), "#?.");
}

TEST(GraphicsContext, PaintsTheBoxOfTextOnlyWhenAsked)
{
    // The text starts with a space so that (0, 10) lies in its box without ink. Row 22 is just
    // below the baseline at 20, where an H has none either.
    const auto font = VxFontCreate(VxNAME("DejaVu Sans"), 0, 20);
    const auto width = static_cast<uint32_t>(VxFontMeasureText(font.get(), VxSTR(" H")));
    for (const bool fillsBackground : {false, true}) {
        TestCanvas canvas(40, 30);
        canvas.context.setForeground(kTestRed);
        canvas.context.setBackground(kTestBlue);
        canvas.context.drawText(0, 20, VxSTR(" H"), font.get(), {.fillsBackground = fillsBackground});
        EXPECT_NE(canvas.picture().find('r'), std::string::npos);
        EXPECT_EQ(canvas.at(0, 10) & canvas.at(width - 1, 22), fillsBackground ? B : 0);
        EXPECT_EQ(canvas.at(width, 22), 0);
    }
}

// Offers the same two by one pattern at two densities and remembers the density last asked for.
class CountingSource final : public VxPatternSource {
public:
    std::optional<VxGSize> getPatternSize() override { return VxGSize{2, 1}; }
    std::optional<VxPatternFrame> getPatternFrame(float density) override
    {
        askedDensity = density;
        return density > 1 ? VxPatternFrame{makeImage(4, {R, R, B, B, R, R, B, B}), 2, 2}
                           : VxPatternFrame{makeImage(2, {R, B})};
    }

    float askedDensity = 0;
};

TEST(Pattern, TakesPixelsThatSuitTheDeviceAndTurnsThemOnce)
{
    const auto source = std::make_shared<CountingSource>();
    VxPattern upright(source, {}, VxGImageFilter::None);
    // The frame for density 2 has two pixels to a unit, so the pattern must halve it to keep its
    // size.
    EXPECT_EQ(upright.lockForTransform(VxGAffineTransformMakeScale(2, 2))->transform,
              VxGAffineTransformMakeScale(0.5f, 0.5f));
    EXPECT_EQ(source->askedDensity, 2);
    EXPECT_FALSE(upright.isOpaque());

    const auto turned =
        std::make_shared<VxPattern>(source, VxGAffineTransform{0, 1, -1, 0, 0, 0}, VxGImageFilter::None);
    // Holding the first image keeps its address in use, so equal pointers mean that the turned
    // image was reused.
    const VxGOwnedImage first = turned->lockForTransform({})->image;
    EXPECT_EQ(turned->lockForTransform({})->image.get(), first.get());
    TestCanvas canvas(4, 4, 2);
    canvas.context.setFillStyle({VxFillStyle::Tiled, turned});
    canvas.context.fillRect({0, 0, 2, 2});
    // The quarter turn puts red above blue, and the canvas scale of 2 makes each of them two rows
    // high.
    EXPECT_EQ(canvas.picture(), "rrrr rrrr bbbb bbbb");
}

} // namespace
