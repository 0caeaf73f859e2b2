/*
 * Checks the arithmetic of rectangles and affine transforms, then the regions built from integer
 * rectangles. The region tests start from a helper that adds rectangles one by one, and they
 * compare the resulting list exactly, so its order and its split into bands both count. Moving a
 * region changes it in place, so one test copies the region first and checks that the copy stays
 * put.
 */
#include <cmath>
#include <gtest/gtest.h>

#include "graphics/region.h"

namespace {

using Rectangles = std::vector<VxGIntegerRectangle>;

VxGOwnedRegion regionOf(const Rectangles& rectangles)
{
    VxGOwnedRegion region;
    EXPECT_TRUE(VxGRegionCreate(region));
    for (const VxGIntegerRectangle& rectangle : rectangles)
        VxGRegionAddRect(region, rectangle);
    return region;
}

TEST(Geometry, IntegerBoundsRoundOutwardAndSaturate)
{
    // Edges are rounded, not sizes: -1.5 to -0.5 becomes -2 to 0, which is 2 wide. If either size
    // is zero or NaN, both come out as zero. The last case clamps the edges to the int32 range,
    // whose full span just fits in UINT32_MAX.
    const std::pair<VxGRectangle, VxGIntegerRectangle> cases[] = {
        {{0.5, 0.5, 1, 1}, {0, 0, 2, 2}},  {{-1.5, -1.5, 1, 1}, {-2, -2, 2, 2}},
        {{3.2, 4.7, 0, 10}, {3, 4, 0, 0}}, {{NAN, 1, 5, 5}, {0, 1, 0, 0}},
        {{1, 1, 5, NAN}, {1, 1, 0, 0}},    {{-1e30, 0, 3e30, INFINITY}, {INT32_MIN, 0, UINT32_MAX, INT32_MAX}},
    };
    for (const auto& [rectangle, bounds] : cases)
        EXPECT_EQ(VxGRectangleGetIntegerBounds(rectangle), bounds) << rectangle.x;
}

TEST(Geometry, RectanglesCombine)
{
    EXPECT_EQ(VxGRectangleIntersection({0, 0, 2, 2}, {5, 6, 2, 2}), (VxGRectangle{5, 6, 0, 0}));
    EXPECT_EQ(VxGRectangleUnion({-9, -9, 0, 4}, {1, 2, 3, 4}), (VxGRectangle{1, 2, 3, 4}));
    EXPECT_EQ(VxGRectangleUnion({0, 0, 1, 1}, {1, 2, 3, 4}), (VxGRectangle{0, 0, 4, 6}));
    // The right edges do not fit in 32 bits. The smaller one is 4294967295, and taking away the
    // left edge 2147483646 leaves 2147483649, or 0x80000001.
    EXPECT_EQ(VxGIntegerRectangleIntersection({INT32_MAX - 1, 0, UINT32_MAX, 4}, {0, 2, UINT32_MAX, 9}),
              (VxGIntegerRectangle{INT32_MAX - 1, 2, 0x80000001, 2}));
}

TEST(Geometry, TransformsComposeInOrderAndInvert)
{
    const auto move = VxGAffineTransformMakeTranslation(10, 0), scale = VxGAffineTransformMakeScale(2, 2);
    // The second argument acts on the point first: (1, 1) is scaled to (2, 2), then moved to (12,
    // 2). The Post functions below add their step after the move instead, giving (11, 1) and then
    // (22, 2).
    EXPECT_EQ(VxGPointApplyAffineTransform({1, 1}, VxGAffineTransformConcat(move, scale)), (VxGPoint{12, 2}));
    EXPECT_EQ(VxGPointApplyAffineTransform({1, 1}, VxGAffineTransformPostScale(move, 2, 2)), (VxGPoint{22, 2}));
    EXPECT_EQ(VxGPointApplyAffineTransform({0, 1}, VxGAffineTransformPostSkew(move, 2, 3)), (VxGPoint{12, 31}));
    EXPECT_EQ(VxGPointApplyAffineTransform({1, 0}, VxGAffineTransformPostRotate({}, 90)),
              (VxGPoint{-4.371139e-08f, 1}));
    EXPECT_EQ(VxGAffineTransformInvert({2, 0, 0, 4, 6, 8}), (VxGAffineTransform{0.5, 0, 0, 0.25, -3, -2}));
    EXPECT_EQ(VxGRectangleApplyAffineTransform({0, 0, 10, 5}, {-1, 0, 0, 1}), (VxGRectangle{-10, 0, 10, 5}));
    EXPECT_EQ(VxGRectangleApplyAffineTransform({0, 0, 10, 5}, {0, 1, -1, 0}), (VxGRectangle{-5, 0, 5, 10}));
}

TEST(Region, KeepsBandsInOrder)
{
    EXPECT_EQ(VxGRegionGetRectangles(regionOf({{10, 0, 10, 10}, {0, 0, 10, 10}, {50, 50, 0, 9}})),
              (Rectangles{{0, 0, 20, 10}}));
    // The squares overlap from 5 to 10 both ways, so the region splits into three bands, the
    // middle one spanning 0 to 15.
    const VxGOwnedRegion region = regionOf({{5, 5, 10, 10}, {0, 0, 10, 10}});
    VxGOwnedRegion copy;
    ASSERT_TRUE(VxGRegionCopy(region, copy));
    VxGRegionOffset(region, -5, 3);
    EXPECT_EQ(VxGRegionGetRectangles(copy), (Rectangles{{0, 0, 10, 5}, {0, 5, 15, 5}, {5, 10, 10, 5}}));
    EXPECT_EQ(VxGRegionGetBounds(region), (VxGIntegerRectangle{-5, 3, 15, 15}));

    // The right edge would pass INT32_MAX, and the region becomes empty instead of wrapping
    // around.
    VxGRegionOffset(region, INT32_MAX, 0);
    EXPECT_TRUE(VxGRegionIsEmpty(region));
    EXPECT_FALSE(VxGRegionAddRegion(nullptr, copy));
}

TEST(Region, Transforms)
{
    // Half a pixel of shift widens the square to 11 columns, since edges round outward. The skew
    // moves row 4 by 0.45 at its middle and row 5 by 0.55, hence the step between them. A
    // transform that flattens the square or holds NaN still succeeds, with an empty region.
    const std::pair<VxGAffineTransform, Rectangles> cases[] = {
        {{1.5, 0, 0, 1.5}, {{0, 0, 15, 15}}},
        {{1, 0, 0, 1, 0.5, 0}, {{0, 0, 11, 10}}},
        {{-1, 0, 0, 1}, {{-10, 0, 10, 10}}},
        {VxGAffineTransformMakeRotation(90), {{-10, 0, 10, 10}}},
        {VxGAffineTransformMakeSkew(0.1, 0), {{0, 0, 10, 5}, {1, 5, 10, 5}}},
        {{1, 1, 1, 1}, {}},
        {{NAN, 0, 0, 1}, {}},
    };
    for (const auto& [transform, rectangles] : cases) {
        VxGOwnedRegion mapped;
        ASSERT_TRUE(VxGRegionTransform(regionOf({{0, 0, 10, 10}}), transform, mapped));
        EXPECT_EQ(VxGRegionGetRectangles(mapped), rectangles) << transform.a;
    }
}

} // namespace
