/*
 * Rectangle arithmetic done on edges in 32 bits and narrowed to the 16-bit fields at the end.
 * Inset, union and clip build their result through fromEdges, and intersection and touching rest
 * on clip in turn. Grid snapping stands apart and reads the global grid settings.
 */
#include "engine/core/util/geometry.h"

#include "engine/core/settings/paint.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Crossed edges give a side of 0; a negative difference would otherwise turn into a huge unsigned
// width.
VxRectangle fromEdges(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    return VxUtilMakeRect(left, top, std::max(right - left, 0), std::max(bottom - top, 0));
}

} // namespace

VxRectangle VxUtilRectInset(VxRectangle rect, int32_t amount)
{
    return fromEdges(rect.x + amount, rect.y + amount, rect.right() - amount, rect.bottom() - amount);
}

VxRectangle VxUtilRectScale(VxRectangle rect, int16_t factor)
{
    // Division drops the fraction: with a factor of -2, 7 becomes 3.
    const auto scale = [factor](int32_t value) { return factor < 0 ? value / -factor : value * factor; };
    return VxUtilMakeRect(scale(rect.x), scale(rect.y), scale(rect.width), scale(rect.height));
}

VxRectangle VxUtilRectUnion(VxRectangle first, VxRectangle second)
{
    // Without these checks the position of an empty rectangle would still stretch the result.
    if (first.isEmpty())
        return second;
    if (second.isEmpty())
        return first;
    return fromEdges(std::min(first.x, second.x), std::min(first.y, second.y), std::max(first.right(), second.right()),
                     std::max(first.bottom(), second.bottom()));
}

VxRectangle VxUtilRectIntersect(VxRectangle first, VxRectangle second)
{
    if (first.isEmpty())
        return first;
    if (second.isEmpty())
        return second;
    return VxUtilRectClip(first, second);
}

bool VxUtilRectTouches(VxRectangle rect, VxRectangle probe)
{
    probe.width = std::max<uint16_t>(probe.width, 1);
    probe.height = std::max<uint16_t>(probe.height, 1);
    return !VxUtilRectIntersect(rect, probe).isEmpty();
}

VxRectangle VxUtilRectClip(VxRectangle rect, VxRectangle bounds)
{
    return fromEdges(std::max(rect.x, bounds.x), std::max(rect.y, bounds.y), std::min(rect.right(), bounds.right()),
                     std::min(rect.bottom(), bounds.bottom()));
}

VxRectangle VxUtilRectFitInside(VxRectangle rect, VxRectangle bounds)
{
    // The far edges are applied first and the near ones last, so the near ones win: a width of 50
    // in bounds from 0 to 30 gives -20, then 0.
    const int32_t x = std::min<int32_t>(rect.x, bounds.right() - rect.width);
    const int32_t y = std::min<int32_t>(rect.y, bounds.bottom() - rect.height);
    return VxUtilMakeRect(std::max<int32_t>(x, bounds.x), std::max<int32_t>(y, bounds.y), rect.width, rect.height);
}

VxRectangle VxUtilRectCenterIn(VxRectangle outer, int32_t width, int32_t height)
{
    // Shifting rounds an odd negative difference down, where dividing would round it up.
    return VxUtilMakeRect(outer.x + ((outer.width - width) >> 1), outer.y + ((outer.height - height) >> 1), width,
                          height);
}

VxRectangle VxUtilRectFromPoints(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    // The 1 makes the far corner part of the rectangle: 3 and 7 give x 3 and width 5.
    return VxUtilMakeRect(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1) + 1, std::abs(y2 - y1) + 1);
}

void VxUtilSnapToGrid(int16_t& coordinate)
{
    if (!Vxgrid || Vxgridsize == 0)
        return;
    // Adding half a step makes the cut-off round to nearest: with a grid of 8, 13 becomes 17, then
    // 16.
    const int32_t rounded = coordinate + Vxgridsize / 2;
    coordinate = static_cast<int16_t>(rounded - rounded % Vxgridsize);
}
