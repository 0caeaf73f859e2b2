/*
 * Checks fills and strokes by the pixels they leave on small sheets. Hard edged shapes are
 * compared as pictures, with a mark for each painted pixel and a bar between rows, while smooth
 * ones are compared by their total ink, which should be near the true area. The later tests draw
 * the same shape in clipped pieces and with enormous or invalid coordinates, where the result must
 * not depend on how the shape is cut.
 */
#include <cmath>

#include "tests/graphics/sheet.h"

namespace {

// Only adds the circle to the current path; the caller still has to fill or stroke it.
void addDisc(VxGContextRef context, VxGPoint center, float radius)
{
    VxGContextAddArc(context, center, {radius, radius}, 0, 0, 360);
}

TEST(Fill, HardEdgesRoundHalvesTheSameWayWithAndWithoutTheShortcut)
{
    const Sheet rectangle(4, 3), polygon(4, 3);
    rectangle.fill({0.5, 0.4, 2, 1.1});
    // The extra point at (1, 1.5) lies on an edge, so the shape is the same but is no longer given
    // by four corners. A pixel whose middle is on the left edge stays out, while one on the right
    // or bottom edge is painted.
    VxGContextAddPolygon(polygon, {{{0.5, 0.4}, {0.5, 1.5}, {1, 1.5}, {2.5, 1.5}, {2.5, 0.4}}});
    VxGContextFill(polygon);
    EXPECT_EQ(rectangle.picture(), ".##.|.##.|....");
    EXPECT_EQ(polygon.picture(), rectangle.picture());
}

TEST(Fill, FollowsTheRuleAndCoversTheTrueArea)
{
    // Both circles run the same way, so the nonzero rule fills the inner one as well. The even-odd
    // rule cuts it out, leaving 400 - 100 = 300 times pi.
    for (const auto& [rule, area] : {std::pair{VxGFillRule::NonZero, 400 * M_PI}, {VxGFillRule::EvenOdd, 300 * M_PI}}) {
        const Sheet sheet(50, 50);
        VxGContextSetShouldAntialias(sheet, true);
        VxGContextSetFillRule(sheet, rule);
        addDisc(sheet, {25, 25}, 20);
        addDisc(sheet, {25, 25}, 10);
        VxGContextFill(sheet);
        EXPECT_NEAR(sheet.ink(), area, area / 100);
    }
}

TEST(Fill, StipplesFromTheCornerOfTheClippedShape)
{
    const Sheet sheet(5, 2);
    VxGContextSetFillPaintStyle(sheet, VxGPaintStyle::Stippled);
    VxGContextClipToRect(sheet, {1, 0, 4, 2});
    sheet.fill();
    // The pattern starts at (1, 0), the corner left after clipping, with an empty pixel. Counted
    // from the sheet's own corner, the marks would be swapped.
    EXPECT_EQ(sheet.picture(), "..#.#|.#.#.");
}

TEST(Stroke, HairlinesLeaveOutTheirLastPixel)
{
    // A line within a single pixel still paints it, but a lone point paints nothing. In the closed
    // shape each side leaves its last pixel to the next side.
    const std::pair<std::vector<VxGPoint>, const char*> cases[] = {
        {{{0.5, 0.5}, {3.5, 0.5}}, "###.|....|...."},
        {{{3.5, 2.5}, {1.5, 0.5}}, "....|..#.|...#"},
        {{{0.5, 0.5}, {3.5, 0.5}, {3.5, 2.5}, {0.5, 2.5}, {0.5, 0.5}}, "####|#..#|####"},
        {{{1.5, 1.5}, {1.75, 1.5}}, "....|.#..|...."},
        {{{1.5, 1.5}}, "....|....|...."},
        {{{-1e30, 1.5}, {1e30, 1.5}}, "....|####|...."},
    };
    for (const auto& [points, picture] : cases) {
        const Sheet sheet(4, 3);
        // Painting a pixel twice in this mode would erase it, so the pictures also show that
        // corners are painted once.
        VxGContextSetBlendMode(sheet, VxGBlendMode::Xor);
        sheet.stroke(points);
        EXPECT_EQ(sheet.picture(), picture);
    }
}

TEST(Stroke, DashesGoByLengthAtAnyWidthAndDistance)
{
    // A list of odd length is gone through twice, so 3, 1, 1 means 3 on, 1 off, 1 on, 3 off, 1 on,
    // 1 off. A positive phase starts inside the pattern and a negative one delays it. Lengths that
    // are negative or add up to zero, or a NaN phase, give a solid line.
    const std::tuple<float, std::vector<float>, const char*> cases[] = {
        {0, {2}, "##..##..##"},    {1, {2, 3}, "#...##...#"},  {-1, {2, 3}, ".##...##.."}, {0, {3, 1, 1}, "###.#...#."},
        {0, {0, 0}, "##########"}, {0, {2, -1}, "##########"}, {NAN, {2}, "##########"},
    };
    for (const auto& [phase, lengths, picture] : cases) {
        // The far start is a multiple of the pattern lengths 4, 5 and 10, so the visible dashes
        // must be the same as from zero.
        for (const auto& [width, start] : {std::pair{0.f, 0.f}, {1, 0}, {0, -1e7}, {1, -1e7}}) {
            const Sheet sheet(10, 1);
            VxGContextSetStrokeWidth(sheet, width);
            VxGContextSetStrokeDashes(sheet, phase, lengths);
            sheet.stroke({{start, 0.5}, {10, 0.5}});
            EXPECT_EQ(sheet.picture(), picture) << width << ' ' << start;
        }
    }
}

TEST(Stroke, JoinsAndCapsAddTheirAreas)
{
    using Join = VxGJoinStyle;
    using Cap = VxGCapStyle;
    const std::vector<VxGPoint> corner{{10, 10}, {30, 10}, {30, 30}}, dot{{20, 20}, {20, 20}};
    // The legs cover 2 * 200 - 25 = 375. A miter adds 25, a bevel 12.5 and a round join 6.25 pi;
    // two square caps add 100 and two round ones 25 pi. A miter over its limit turns into a bevel.
    // A line of no length shows only its caps.
    const std::tuple<Join, float, Cap, std::vector<VxGPoint>, double> cases[] = {
        {Join::Miter, 4, Cap::Butt, corner, 400},     {Join::Miter, 0, Cap::Butt, corner, 387.5},
        {Join::Bevel, 4, Cap::Square, corner, 487.5}, {Join::Round, 4, Cap::Round, corner, 375 + 31.25 * M_PI},
        {Join::Bevel, 4, Cap::Butt, dot, 0},          {Join::Bevel, 4, Cap::Square, dot, 100},
        {Join::Bevel, 4, Cap::Round, dot, 25 * M_PI},
    };
    for (const auto& [join, limit, cap, points, area] : cases) {
        const Sheet sheet(80, 40);
        VxGContextScaleCTM(sheet, 2, 1);
        VxGContextSetShouldAntialias(sheet, true);
        VxGContextSetStrokeWidth(sheet, 10);
        VxGContextSetStrokeJoinStyle(sheet, join);
        VxGContextSetStrokeMiterLimit(sheet, limit);
        VxGContextSetStrokeCapStyle(sheet, cap);
        sheet.stroke(points);
        // The sheet is scaled by 2 in one direction, so its ink is twice the area in drawing
        // units.
        EXPECT_NEAR(sheet.ink() / 2, area, 2.5);
    }
}

TEST(Stroke, ASmoothHairlineIsOnePixelWideAtAnyScale)
{
    const Sheet sheet(20, 20);
    VxGContextSetShouldAntialias(sheet, true);
    VxGContextScaleCTM(sheet, 10, 10);
    sheet.stroke({{0, 1}, {2, 1}});
    EXPECT_NEAR(sheet.ink(), 20, 0.5);
}

TEST(Painting, RedrawingInPiecesGivesTheSamePixels)
{
    struct Pen {
        bool antialias;
        float width;
    };
    for (const Pen& pen : {Pen{true, 3}, Pen{false, 3}, Pen{false, 0}}) {
        const auto draw = [&](const Sheet& sheet, const VxGRectangle& clip) {
            // This replaces the earlier clip; intersecting with it would leave nothing after the
            // first piece.
            VxGContextSetClipToRect(sheet, clip);
            VxGContextSetShouldAntialias(sheet, pen.antialias);
            VxGContextSetStrokeWidth(sheet, pen.width);
            addDisc(sheet, {30.3, 29.6}, 25);
            VxGContextStroke(sheet);
        };
        const Sheet whole(60, 60), pieces(60, 60);
        draw(whole, {0, 0, 60, 60});
        for (int y = 0; y < 60; y += 7) {
            for (int x = 0; x < 60; x += 11)
                draw(pieces, {static_cast<float>(x), static_cast<float>(y), 11, 7});
        }
        // Two blank sheets would also be equal, so some ink is required first.
        EXPECT_GT(whole.ink(), 130);
        EXPECT_EQ(whole.pixels(), pieces.pixels());
    }
}

TEST(Painting, HugeGeometryIsClippedAndTheRestDrawsNothing)
{
    const std::pair<float, const char*> cases[] = {
        {1e4, "..##|..##"}, {1e7, "..##|..##"}, {1e30, "..##|..##"}, {INFINITY, "....|...."}, {NAN, "....|...."}};
    for (const auto& [size, picture] : cases) {
        const Sheet filled(4, 2), stroked(4, 2);
        // However large, the finite shapes cover everything from x = 2 onward, so the visible part
        // stays the same.
        VxGContextAddPolygon(filled, {{{2, -size}, {size, 0}, {2, size}}});
        VxGContextFill(filled);
        VxGContextSetStrokeWidth(stroked, 2);
        stroked.stroke({{size, -size}, {3, -size}, {3, size}});
        EXPECT_EQ(filled.picture(), picture) << size;
        EXPECT_EQ(stroked.picture(), picture) << size;
        EXPECT_TRUE(VxGContextIsValid(filled) && VxGContextIsValid(stroked));
    }

    // The sheet has more columns than 16 bits can count, and the disc covers all 70000 * 2 pixels.
    const Sheet wide(70000, 2);
    addDisc(wide, {0, 0}, 1e20);
    VxGContextFill(wide);
    EXPECT_EQ(wide.ink(), 140000);
}

} // namespace
