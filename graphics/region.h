// Sets of device pixels, kept as bands of rectangles. Every function accepts a null region, and those that change one
// then return false. Edges are clamped to a billion pixels from the origin.

#pragma once

#include <vector>

#include "graphics/geometry.h"
#include "graphics/handles.h"

[[nodiscard]] bool VxGRegionCreate(VxGOwnedRegion& region);
[[nodiscard]] bool VxGRegionCopy(VxGRegionRef region, VxGOwnedRegion& copy);

bool VxGRegionIsEmpty(VxGRegionRef region);
VxGIntegerRectangle VxGRegionGetBounds(VxGRegionRef region);

bool VxGRegionSetEmpty(VxGRegionRef region);
bool VxGRegionSetRect(VxGRegionRef region, const VxGIntegerRectangle& rectangle);
bool VxGRegionSetRegion(VxGRegionRef region, VxGRegionRef source);
bool VxGRegionAddRect(VxGRegionRef region, const VxGIntegerRectangle& rectangle);
bool VxGRegionAddRegion(VxGRegionRef region, VxGRegionRef other);
bool VxGRegionOffset(VxGRegionRef region, int32_t dx, int32_t dy);

// Bands from top to bottom, and from left to right within a band. The rectangles do not overlap.
std::vector<VxGIntegerRectangle> VxGRegionGetRectangles(VxGRegionRef region);

// Calls `visit(rectangle)` in that order, and returns false as soon as it does.
template<typename Visitor>
bool VxGRegionIterate(VxGRegionRef region, Visitor&& visit)
{
    for (const VxGIntegerRectangle& rectangle : VxGRegionGetRectangles(region)) {
        if (!visit(rectangle))
            return false;
    }
    return region != nullptr;
}

// Scaling and moving keep every pixel that is partly covered; rotation and skew keep those whose centre is, in the
// 131072 rows on either side of the origin.
[[nodiscard]] bool VxGRegionTransform(VxGRegionRef region, const VxGAffineTransform& transform, VxGOwnedRegion& mapped);
