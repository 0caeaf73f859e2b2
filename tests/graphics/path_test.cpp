/*
 * Checks the instructions that path functions record, and how paths are copied, compared, divided
 * and iterated. A helper turns a path into a short string by iterating over it, and a table pairs
 * small building functions with the strings they should give. Each case starts from a new path,
 * since the functions change the path in place.
 */
#include <cmath>
#include <gtest/gtest.h>
#include <sstream>

#include "graphics/path.h"

namespace {

VxGOwnedPath newPath()
{
    VxGOwnedPath path;
    // An ASSERT returns without a value and would not compile in a function that returns one,
    // hence EXPECT.
    EXPECT_TRUE(VxGPathCreateMutable(path));
    return path;
}

// Each instruction as its letter and the point where it ends, to two decimals.
std::string describe(VxGPathRef path)
{
    std::ostringstream text;
    VxGPathIterate(path, [&](VxGPathCommand command, std::span<const VxGPoint> points) {
        // Adding zero turns -0 into 0, which would otherwise be printed with its sign.
        const auto rounded = [](float value) { return std::round(value * 100) / 100 + 0.0f; };
        // The command's number is the index into these letters, so they must follow the order of
        // the enum. The end of the path arrives as a command too and prints the dot.
        text << ".MLCQZ"[static_cast<int>(command)];
        if (!points.empty())
            text << rounded(points.back().x) << ',' << rounded(points.back().y) << ' ';
        return true;
    });
    return text.str();
}

TEST(Path, BuildsShapes)
{
    using P = VxGPathRef;
    const std::pair<void (*)(P), const char*> cases[] = {
        {[](P p) {
             VxGPathLineTo(p, {3, 4});
         },
         "M0,0 L3,4 ."},
        {[](P p) {
             // A line of no length, a close without a subpath and a move with nothing after it all
             // leave no trace.
             VxGPathAddLine(p, {3, 4}, {3, 4}), VxGPathCloseSubpath(p), VxGPathMoveTo(p, {1, 1});
         },
         "."},
        {[](P p) {
             // After a close, drawing goes on from the start of the closed subpath, with a move
             // put in first.
             VxGPathAddRectangle(p, {10, 20, 30, 40}), VxGPathLineTo(p, {0, 0});
         },
         "M10,20 L40,20 L40,60 L10,60 ZM10,20 L0,0 ."},
        {[](P p) {
             // The path is its own source here; it must be doubled once and not keep reading what
             // it has just added.
             VxGPathAddLine(p, {1, 1}, {2, 2}), VxGPathAddPolygon(p, {}), VxGPathAddPath(p, p);
         },
         "M1,1 L2,2 M1,1 L2,2 ."},
        {[](P p) {
             VxGPathAddRoundedRectangle(p, {0, 0, 9, 9}, {-1, 2});
         },
         "."},
        {[](P p) {
             // Corner sizes are full widths: 10 gives a radius of 5, which uses up the shorter
             // sides entirely.
             VxGPathAddRoundedRectangle(p, {0, 0, 20, 10}, {10, 10});
         },
         "M5,0 L15,0 C20,5 C15,10 L5,10 C0,5 C5,0 Z."},
        {[](P p) {
             VxGPathAddArc(p, {0, 0}, {10, 10}, 0, 0, -90);
         },
         "M10,0 Q7.07,-7.07 Q0,-10 ."},
        {[](P p) {
             // A full circle starts at angle zero whatever the start angle, and is closed. The
             // full turn of an ellipse below stays open, and 1e30 degrees are cut to one turn.
             VxGPathAddArc(p, {0, 0}, {10, 10}, 0, 90, 450);
         },
         "M10,0 Q7.07,7.07 Q0,10 Q-7.07,7.07 Q-10,0 Q-7.07,-7.07 Q0,-10 Q7.07,-7.07 Q10,0 Z."},
        {[](P p) {
             VxGPathAddArc(p, {0, 0}, {10, 5}, 90, 0, 1e30);
         },
         "M0,10 C-5,0 C0,-10 C5,0 C0,10 ."},
        {[](P p) {
             VxGPathAddArc(p, {0, 0}, {10, 5}, 90, 0, INFINITY);
         },
         "."},
        {[](P p) {
             VxGPathAddEllipse(p, {1, 1}, {10, 5}, 90);
         },
         "M1,11 C-4,1 C1,-9 C6,1 C1,11 Z."},
        {[](P p) {
             // Unlike those of an arc, these sizes are diameters, so 20 puts the edge at 10.
             VxGPathAddSector(p, {0, 0}, {20, 20}, 0, 0, 45);
         },
         "M0,0 L10,0 Q7.07,7.07 Z."},
        {[](P p) {
             VxGPathAddSector(p, {0, 0}, {20, 10}, 90, 0, 90);
         },
         "M0,0 L0,10 C-5,0 Z."},
        {[](P p) {
             VxGPathEllipticArcToWithFlags(p, {0, 5}, 0, false, true, {8, 0});
         },
         "M0,0 L8,0 ."},
        {[](P p) {
             // Radii of 1 cannot span a chord of 8, so they grow to 4 and give a half circle.
             VxGPathEllipticArcToWithFlags(p, {1, 1}, 0, false, true, {8, 0});
         },
         "M0,0 C4,-4 C8,0 ."},
        {[](P p) {
             VxGPathEllipticArcToWithFlags(p, {5, 5}, 0, true, false, {5, 5});
         },
         "M0,0 C-5,5 C0,10 C5,5 ."},
        {[](P p) {
             // Without flags, the arc continues in the direction of the line before it. Both this
             // end and the one in the next case leave (10, 0) to the right, which takes a quarter
             // turn here and three quarters there.
             VxGPathLineTo(p, {10, 0}), VxGPathEllipticArcTo(p, {10, 10}, 0, {20, 10});
         },
         "M0,0 L10,0 C20,10 ."},
        {[](P p) {
             VxGPathLineTo(p, {10, 0}), VxGPathEllipticArcTo(p, {10, 10}, 0, {0, -10});
         },
         "M0,0 L10,0 C20,-10 C10,-20 C0,-10 ."},
        {[](P p) {
             // The corner at (10, 0) is rounded between (5, 0) and (10, 5), and a line then runs
             // on to the second point.
             VxGPathArcTo(p, {10, 0}, {10, 10}, 5);
         },
         "M0,0 L5,0 C10,5 L10,10 ."},
        {[](P p) {
             VxGPathLineTo(p, {3, 9}), VxGPathCloseSubpath(p),
                 VxGPathEllipticArcToWithFlags(p, {4, 4}, 0, false, true, {8, 0});
         },
         "M0,0 L3,9 ZM0,0 C4,-4 C8,0 ."},
    };
    for (const auto& [build, expected] : cases) {
        const VxGOwnedPath path = newPath();
        build(path);
        EXPECT_EQ(describe(path), expected);
    }
}

TEST(Path, HalfEllipsesThatJustFitTheirChordStayFinite)
{
    for (int i = 1; i < 500; ++i) {
        const VxGOwnedPath path = newPath();
        const VxGPoint end{i * 0.37f, i * 0.11f};
        // Rounding can make this radius slightly too short for half the chord. A square root of a
        // negative number would then give NaN, which fails the comparison below.
        const float radius = std::hypot(end.x, end.y) / 2;
        VxGPathEllipticArcToWithFlags(path, {radius, radius}, 0, false, true, end);
        VxGRectangle box;
        ASSERT_TRUE(VxGPathGetBoundingBox(path, box));
        ASSERT_GT(box.height, radius) << i;
    }
}

TEST(Path, ImmutableCopiesAreSharedAndSpoiledByChange)
{
    const VxGOwnedPath path = newPath();
    VxGPathQuadraticTo(path, {10, 20}, {20, 0});
    VxGOwnedPath copy, second;
    VxGPathCopy(path, copy);
    VxGPathCopy(copy, second);
    // Copying an immutable path hands out the same object again.
    EXPECT_EQ(copy.get(), second.get());
    EXPECT_FALSE(VxGPathTransform(copy, {2, 0, 0, 2}));
    // Neither this call nor the refused transform harms the immutable path, whereas the line added
    // further down makes it invalid.
    VxGPathArcTo(copy, {1, 1}, {2, 0}, 1);
    EXPECT_TRUE(VxGPathIsValid(copy) && VxGPathIsEqualTo(path, copy));

    VxGRectangle box;
    EXPECT_TRUE(VxGPathTransform(path, {2, 0, 0, 2}) && VxGPathGetBoundingBox(path, box));
    // The box includes the control point, now at (20, 40), although the curve itself rises only to
    // 20.
    EXPECT_EQ(box, (VxGRectangle{0, 0, 40, 40}));
    EXPECT_FALSE(VxGPathIsEqualTo(path, copy));

    VxGPathLineTo(copy, {1, 1});
    VxGPathMutableCopy(copy, second);
    // Adding an invalid path makes the receiving one invalid as well.
    VxGPathAddPath(path, copy);
    EXPECT_FALSE(VxGPathIsValid(copy) || second || VxGPathIsValid(path));
}

TEST(Path, GivesSubpathsAndStopsIteratingWhenAsked)
{
    const VxGOwnedPath path = newPath();
    for (float y : {0, 1, 2})
        VxGPathAddLine(path, {0, y}, {5, y});
    VxGOwnedPath part;
    ASSERT_TRUE(VxGPathGetSubpaths(path, 1, 1, part));
    EXPECT_EQ(describe(part), "M0,1 L5,1 .");
    // A start past the last subpath is no failure and gives an empty path.
    EXPECT_TRUE(VxGPathGetSubpaths(path, 5, 9, part) && VxGPathIsEmpty(part));

    int calls = 0;
    EXPECT_FALSE(VxGPathIterate(path, [&](auto, auto) { return ++calls < 3; }));
    EXPECT_EQ(calls, 3);
}

} // namespace
