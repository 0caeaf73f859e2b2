// Sets of rectangles in engine coordinates, such as the dirty part of a window. They are the graphics library's
// regions, so its own operations apply too. A null region is empty.

#pragma once

#include "engine/drawing/coordinates.h"
#include "graphics/region.h"

using VxRegionRef = VxGRegionRef;
using VxOwnedRegion = VxGOwnedRegion;

inline bool VxRegionSetRect(VxRegionRef region, const VxRectangle& rect)
{
    return VxGRegionSetRect(region, VxRectangleToIntegerRectangle(rect));
}

inline bool VxRegionIncludeRect(VxRegionRef region, const VxRectangle& rect)
{
    return VxGRegionAddRect(region, VxRectangleToIntegerRectangle(rect));
}

inline bool VxRegionIsEmpty(VxRegionRef region)
{
    return region == nullptr || VxGRegionIsEmpty(region);
}

// Calls `visit(rectangle)` from top to bottom, and returns false as soon as it does.
template<typename Visitor>
bool VxRegionForEachRect(VxRegionRef region, Visitor&& visit)
{
    return VxGRegionIterate(
        region, [&](const VxGIntegerRectangle& rect) { return visit(VxRectangleFromIntegerRectangle(rect)); });
}
