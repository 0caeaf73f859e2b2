/*
 * Checks the rectangle, grid and point-list helpers against results worked out by hand. Rectangles
 * are written as left, top, width and height, and their right and bottom edges lie just outside
 * them. Point lists use kVxPointBreak to part one figure from the next, so a line or polygon test
 * can hold two figures in one list.
 */
#include "engine/core/util/point_list.h"
#include "foundation/string.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Points = std::vector<VxPoint>;

TEST(Geometry, CombinesRectangles)
{
    constexpr VxRectangle kSquare{0, 0, 10, 10}, kEmpty{5, 5, 0, 10};
    // An empty rectangle adds nothing to a union: were kEmpty counted, the height would be 15.
    // Sizes stop at 0, as in the inset by 3. Both corner points count, so 1 to 3 is 3 wide.
    // Centring rounds down: (10 - 13) / 2 gives -2.
    const std::pair<VxRectangle, VxRectangle> cases[] = {
        {VxUtilRectIntersect(kSquare, kEmpty), kEmpty},
        {VxUtilRectIntersect(kSquare, {5, -5, 20, 10}), {5, 0, 5, 5}},
        {VxUtilRectIntersect(kSquare, {20, 0, 5, 5}), {20, 0, 0, 5}},
        {VxUtilRectUnion(kEmpty, kSquare), kSquare},
        {VxUtilRectUnion({-30000, 0, 1, 1}, {30000, 5, 1, 1}), {-30000, 0, 60001, 6}},
        {VxUtilRectInset({0, 0, 5, 5}, 3), {3, 3, 0, 0}},
        {VxUtilRectScale({-7, 7, 9, 9}, -2), {-3, 3, 4, 4}},
        {VxUtilRectFromPoints(3, 4, 1, 1), {1, 1, 3, 4}},
        {VxUtilRectFitInside({5, 8, 20, 4}, kSquare), {0, 6, 20, 4}},
        {VxUtilRectCenterIn(kSquare, 13, 3), {-2, 3, 13, 3}},
    };
    for (const auto& row : cases)
        EXPECT_EQ(row.first, row.second) << &row - cases;

    EXPECT_TRUE(VxUtilRectTouches(kSquare, {9, 9, 0, 0}));
    EXPECT_FALSE(VxUtilRectTouches(kSquare, {10, 9, 0, 0}));
}

TEST(Geometry, SnapsToTheGrid)
{
    // The copies are snapped in place. Adding 2 and cutting towards zero to a multiple of 4 gives
    // these values: -7 becomes -5, then -4.
    for (auto [coordinate, snapped] : {std::pair<int16_t, int16_t>{5, 4}, {6, 8}, {-7, -4}}) {
        VxUtilSnapToGrid(coordinate);
        EXPECT_EQ(coordinate, snapped);
    }
}

TEST(PointList, ReadsBreaks)
{
    Points points;
    EXPECT_TRUE(VxUtilPointsFromString(VxSTR("1,2\n3.5,-4"), points));
    EXPECT_EQ(points, (Points{{1, 2}, {4, -4}}));
    // A blank line becomes a break, and the answer is false although the list is filled.
    EXPECT_FALSE(VxUtilPointsFromString(VxSTR("10,10\n\n30,30"), points));
    EXPECT_EQ(points, (Points{{10, 10}, kVxPointBreak, {30, 30}}));
    for (const char* rubbish : {"x", "99999999999,1", "--", "1x2"})
        EXPECT_FALSE(VxUtilPointsFromString(VxStringFromNative(rubbish), points)) << rubbish;
}

TEST(PointList, HitsOnlyRealSegments)
{
    // (150, 150) is on the line from (0, 0) to (200, 200), which no segment draws.
    const Points lines{{0, 0}, {100, 0}, kVxPointBreak, {200, 200}, {300, 200}};
    EXPECT_TRUE(VxUtilPointNearPolyline(lines, 50, 4, 4));
    EXPECT_FALSE(VxUtilPointNearPolyline(lines, 50, 5, 4));
    EXPECT_FALSE(VxUtilPointNearPolyline(lines, 150, 150, 4));

    const Points squares{{0, 0},   {10, 0},  {10, 10}, {0, 10},  {0, 0},  kVxPointBreak,
                         {50, 50}, {60, 50}, {60, 60}, {50, 60}, {50, 50}};
    EXPECT_TRUE(VxUtilPointInPolygon(squares, 5, 5));
    EXPECT_TRUE(VxUtilPointInPolygon(squares, 55, 55));
    EXPECT_FALSE(VxUtilPointInPolygon(squares, 15, 20));
}

TEST(PointList, OutlinesOvalsAndArcs)
{
    const auto bounds = [](int32_t start, int32_t arc, bool filled) {
        // A union ignores this empty start, so only the points count.
        VxRectangle all{};
        for (const VxPoint point : VxUtilRoundRectPoints({0, 0, 101, 51}, 50, start, arc, filled))
            all = VxUtilRectUnion(all, {point.x, point.y, 1, 1});
        return all;
    };
    EXPECT_EQ(bounds(0, 0, false), (VxRectangle{0, 0, 101, 51}));
    EXPECT_EQ(bounds(0, 360, false), (VxRectangle{0, 0, 101, 51}));
    // Angles run counterclockwise from the right, so 0 to 90 is the upper right quarter and 270 to
    // 360 the lower right.
    EXPECT_EQ(bounds(0, 90, true), (VxRectangle{50, 0, 51, 26}));
    EXPECT_EQ(bounds(270, 90, true), (VxRectangle{50, 25, 51, 26}));
}

} // namespace
