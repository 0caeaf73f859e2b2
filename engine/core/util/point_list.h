// The point lists of polygons and curves, and the outlines of ovals and rounded rectangles.
//
// One list can hold several separate runs, with a break point between them.
#pragma once

#include "engine/core/util/geometry.h"
#include "foundation/value.h"

#include <span>
#include <vector>

constexpr VxPoint kVxPointBreak{INT16_MIN, INT16_MIN};

constexpr bool VxUtilPointIsBreak(VxPoint point)
{
    return point.x == kVxPointBreak.x;
}

void VxUtilOffsetPoints(std::span<VxPoint> points, int32_t dx, int32_t dy);

// Reads "x,y" pairs. An empty line, or a pair that cannot be read, gives a break; the list is
// filled either way, and the result tells whether it is free of breaks.
bool VxUtilPointsFromString(VxStringRef text, std::vector<VxPoint>& points);

// Whether (x, y) lies on a line of the given width through the points, give or take a few pixels.
bool VxUtilPointNearPolyline(std::span<const VxPoint> points, int32_t x, int32_t y, uint16_t lineWidth);

// The even-odd rule. The list is not closed implicitly: a closed polygon repeats its first point.
bool VxUtilPointInPolygon(std::span<const VxPoint> points, int32_t x, int32_t y);

// The outline of a rounded rectangle, one point for each degree counter-clockwise from the right
// side. A radius of half the longer side makes it an oval. An `arcAngle` of 0 stands for the whole
// outline; a `filled` arc is closed through the centre.
std::vector<VxPoint> VxUtilRoundRectPoints(VxRectangle rect, uint16_t radius, int32_t startAngle, int32_t arcAngle,
                                           bool filled);
