/*
 * Turns paths into short text and compares it with the expected outline, for rectangles, lines,
 * point lists, rounded corners, arcs and sectors. Empty shapes must give a path with no commands.
 * The text shows end points only, so the last test looks at a control point, in the largest box,
 * where the arithmetic is most likely to overflow.
 */
#include "engine/drawing/path.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Each command with its end point, in pixels.
std::string describe(const VxPath& path)
{
    std::ostringstream text;
    size_t used = 0;
    for (const VxPathCommand command : path.commands) {
        const auto code = static_cast<size_t>(command);
        // The space fills place 0, since the commands count from 1.
        text << " MLCQZ"[code];
        if (command == VxPathCommand::Close)
            continue;
        // A cubic has two control points before its end point, so the last of its three is shown.
        // Coordinates come in steps of 1/256 pixel.
        used += command == VxPathCommand::CubicTo ? 3 : 1;
        text << path.points.at(used - 1).x / 256.0 << ',' << path.points.at(used - 1).y / 256.0;
    }
    return text.str();
}

TEST(Paths, FollowTheEnginesShapes)
{
    constexpr VxPoint kBreak{kVxPointSeparator, 0};
    constexpr VxPoint kParts[] = {kBreak, {0, 0}, {9, 0}, kBreak, kBreak, {2, 2}, {3, 3}, kBreak};
    // The flag insets an outline by half a pixel: 10 to 40 becomes 10.5 to 39.5. Corner radii stop
    // at half of each side, so 50 gives 50 across but 10 down. An arc's start wraps, 405 to 45,
    // and its sweep of 400 stops at a full turn.
    const std::pair<VxPath, const char*> cases[] = {
        {VxPathCreateRectangle({10, 20, 30, 40}, true), "M10.5,20.5L39.5,20.5L39.5,59.5L10.5,59.5Z"},
        {VxPathCreateRectangle({10, 20, 0, 40}, false), ""},
        {VxPathCreateLine(-1, 0, 4, 5, true), "M-0.5,0.5L4.5,5.5"},
        {VxPathCreateWithPoints(kParts, false), "M0,0L9,0M2,2L3,3Z"},
        {VxPathCreatePolygon({}, false), ""},
        {VxPathCreateRoundedRectangle({0, 0, 100, 20}, 50, false), "M50,0C100,10L100,10C50,20L50,20C0,10L0,10C50,0Z"},
        {VxPathCreateRoundedRectangle({0, 0, 4, 2}, 0, false), "M0,0L4,0L4,2L0,2Z"},
        {VxPathCreateRoundedRectangle({0, 0, 1, 9}, 3, true), ""},
        {VxPathCreateArc({0, 0, 100, 100}, 405, 400, false), "M85,14.5C50,0C0,50C50,100C100,50C85,14.5Z"},
        {VxPathCreateArc({0, 0, 100, 100}, 0, 90, true), "M99.5,50C50,0.5"},
        {VxPathCreateSector({0, 0, 10, 20}, 180, 90, false), "M0,10C5,20L5,10Z"},
        {VxPathCreateSector({0, 0, 10, 20}, 180, 0, false), ""},
    };
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(describe(path), expected);
}

TEST(Paths, CurveTheLargestShapeWithoutOverflow)
{
    const VxPath arc = VxPathCreateArc({0, 0, 65535, 65535}, 0, 90, false);
    // The radius is 65535 * 128 in steps of 1/256. The control point lies on the right edge, above
    // the middle by 36194 / 65535, about 0.5523 of that radius, the usual share for a quarter
    // circle.
    EXPECT_EQ(arc.points[1], (VxFixedPoint{131070 * 128, (65535 - 36194) * 128}));
}

} // namespace
