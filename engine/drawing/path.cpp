/*
 * Builds outlines as a list of commands and a separate list of the points they use. The
 * VxPathCreate functions take shapes in whole pixels, double them into half pixels and, when
 * centred, shift them by one more half. The methods of VxPath work in those half pixels, and
 * addPoint alone turns them into the stored 256ths. Corners and arcs become cubic curves of at
 * most a quarter turn, with their points cut to whole half pixels. Shapes with nothing to draw
 * come back as an empty path.
 */
#include "engine/drawing/path.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr int32_t kQuarterTurn = 90;
constexpr int32_t kFullTurn = 360;

// How far the control points of a quarter circle lie from its ends: about 0.5523 of the radius.
int32_t quarterControlDistance(int32_t radius)
{
    // Multiplies in 64 bits, since a large radius would overflow 32. The result is truncated: 100
    // gives 55, and 1 gives 0.
    return static_cast<int32_t>(int64_t{radius} * 36195 / 65536);
}

struct Direction {
    double cosine, sine;
};

// Exact at right angles, where truncating would turn the least error into half a pixel.
Direction directionOf(int32_t degrees)
{
    // Indexed by quarter turns, so 450 degrees gives entry 1. The angle must not be negative,
    // which addArcPieces ensures.
    constexpr Direction kRightAngles[] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    if (degrees % kQuarterTurn == 0)
        return kRightAngles[degrees % kFullTurn / kQuarterTurn];
    const double radians = degrees * std::numbers::pi / 180;
    return {std::cos(radians), std::sin(radians)};
}

// `centered` counts as 0 or 1 half pixel, so (3, 5) becomes (7, 11), which is 3.5 and 5.5 pixels.
void addVertex(VxPath& path, VxPoint point, bool centered, bool beginsSubpath)
{
    const int32_t x = 2 * point.x + centered, y = 2 * point.y + centered;
    if (beginsSubpath)
        path.moveTo(x, y);
    else
        path.lineTo(x, y);
}

} // namespace

// Each extent loses the inset on both sides. A width of 2 with an inset of 3 would give -2 and is
// held at 0, though the origin still moves by 3.
VxHalfRectangle VxHalfRectangle::from(const VxRectangle& rect, int32_t inset)
{
    return {2 * rect.x + inset, 2 * rect.y + inset, std::max(2 * (rect.width - inset), 0),
            std::max(2 * (rect.height - inset), 0)};
}

void VxPath::clear()
{
    commands.clear();
    points.clear();
}

// One half pixel is 128 of the stored units, so 7 becomes 896, or 3.5 pixels.
void VxPath::addPoint(int32_t x, int32_t y)
{
    points.push_back({x << VxFixedPoint::kHalfShift, y << VxFixedPoint::kHalfShift});
}

void VxPath::moveTo(int32_t x, int32_t y)
{
    commands.push_back(VxPathCommand::MoveTo);
    addPoint(x, y);
}

void VxPath::lineTo(int32_t x, int32_t y)
{
    commands.push_back(VxPathCommand::LineTo);
    addPoint(x, y);
}

void VxPath::cubicTo(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x, int32_t y)
{
    commands.push_back(VxPathCommand::CubicTo);
    addPoint(x1, y1);
    addPoint(x2, y2);
    addPoint(x, y);
}

void VxPath::addRoundedRectangle(const VxHalfRectangle& bounds, int32_t radius)
{
    const int32_t left = bounds.x, top = bounds.y, right = left + bounds.width, bottom = top + bounds.height;
    // Each axis is limited by itself, so corners turn elliptical in narrow bounds: 10 by 40 with
    // radius 8 gives 5 across and 8 down.
    const int32_t rx = std::min(bounds.width / 2, radius), ry = std::min(bounds.height / 2, radius);
    // From a corner of the bounds to the control points next to it.
    const int32_t cx = rx - quarterControlDistance(rx), cy = ry - quarterControlDistance(ry);

    // Runs clockwise on the screen from the right end of the top edge. That edge has no lineTo of
    // its own: close() draws it.
    moveTo(right - rx, top);
    cubicTo(right - cx, top, right, top + cy, right, top + ry);
    lineTo(right, bottom - ry);
    cubicTo(right, bottom - cy, right - cx, bottom, right - rx, bottom);
    lineTo(left + rx, bottom);
    cubicTo(left + cx, bottom, left, bottom - cy, left, bottom - ry);
    lineTo(left, top + ry);
    cubicTo(left, top + cy, left + cx, top, left + rx, top);
    close();
}

void VxPath::addArcPiece(const VxHalfRectangle& bounds, int32_t from, int32_t sweep, bool isFirst)
{
    const int32_t rx = bounds.width / 2, ry = bounds.height / 2;
    const auto whole = [](double halves) { return static_cast<int32_t>(halves); };
    // The general distance is 4/3 of the tangent of a quarter of the sweep, hence the division by
    // 720. A sweep of 60 with radius 100 gives 35. Full quarters use the integer ratio instead,
    // the same as rounded corners.
    const auto controlDistance = [&](int32_t radius) {
        return sweep == kQuarterTurn ? quarterControlDistance(radius)
                                     : whole(radius * (4 * std::tan(sweep * std::numbers::pi / 720)) / 3);
    };
    const int32_t kx = controlDistance(rx), ky = controlDistance(ry);
    const Direction a = directionOf(from), b = directionOf(from + sweep);
    // The sine is subtracted because y grows downwards: angles run counterclockwise from the
    // right, and 90 is the top.
    const double startX = bounds.x + rx + rx * a.cosine, startY = bounds.y + ry - ry * a.sine;
    const double endX = bounds.x + rx + rx * b.cosine, endY = bounds.y + ry - ry * b.sine;

    // Later pieces go on from the current point, which is their own start, as both come from the
    // same angle and the same truncation.
    if (isFirst)
        moveTo(whole(startX), whole(startY));
    cubicTo(whole(startX - kx * a.sine), whole(startY - ky * a.cosine), whole(endX + kx * b.sine),
            whole(endY + ky * b.cosine), whole(endX), whole(endY));
}

// Pieces end on right angles.
void VxPath::addArcPieces(const VxHalfRectangle& bounds, uint16_t start, uint16_t angle)
{
    const int32_t first = start % kFullTurn, last = first + std::min<int32_t>(angle, kFullTurn);
    for (int32_t from = first; from < last;) {
        // Cuts at the next right angle or at the end, whichever is nearer. A start of 30 with an
        // angle of 100 gives pieces of 60 and 40.
        const int32_t sweep = std::min(kQuarterTurn - from % kQuarterTurn, last - from);
        addArcPiece(bounds, from, sweep, from == first);
        from += sweep;
    }
}

void VxPath::addArc(const VxHalfRectangle& bounds, uint16_t start, uint16_t angle)
{
    addArcPieces(bounds, start, angle);
    if (angle >= kFullTurn)
        close();
}

void VxPath::addSector(const VxHalfRectangle& bounds, uint16_t start, uint16_t angle)
{
    // Without this return, the lines below would add a path that has no moveTo. A full turn still
    // runs through the centre, so its stroke shows a radius.
    if (angle == 0)
        return;
    addArcPieces(bounds, start, angle);
    lineTo(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
    close();
}

VxPath VxPathCreateLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, bool centered)
{
    const VxPoint ends[] = {{x1, y1}, {x2, y2}};
    return VxPathCreatePolyline(ends, centered);
}

VxPath VxPathCreatePolyline(std::span<const VxPoint> points, bool centered)
{
    VxPath path;
    // isEmpty() is read before addVertex appends, so it is true for the first point alone.
    for (const VxPoint point : points)
        addVertex(path, point, centered, path.isEmpty());
    return path;
}

VxPath VxPathCreatePolygon(std::span<const VxPoint> points, bool centered)
{
    VxPath path = VxPathCreatePolyline(points, centered);
    if (!path.isEmpty())
        path.close();
    return path;
}

// A separator only sets the flag for the next point, so leading, trailing or repeated ones add
// nothing. A, B, separator, C, D gives two subpaths with one Close after D.
VxPath VxPathCreateWithPoints(std::span<const VxPoint> points, bool centered)
{
    VxPath path;
    bool beginsSubpath = true;
    for (const VxPoint point : points) {
        if (point.x != kVxPointSeparator)
            addVertex(path, point, centered, beginsSubpath);
        beginsSubpath = point.x == kVxPointSeparator;
    }
    if (!path.isEmpty())
        path.close();
    return path;
}

VxPath VxPathCreateRectangle(const VxRectangle& rect, bool centered)
{
    VxPath path;
    // Tests the rectangle and not the half-pixel bounds, so a centred one that is 1 pixel wide
    // still gives an outline, of width 0. The rounded version tests the bounds and returns an
    // empty path there.
    if (rect.isEmpty())
        return path;
    const auto [x, y, width, height] = VxHalfRectangle::from(rect, centered);
    path.moveTo(x, y);
    path.lineTo(x + width, y);
    path.lineTo(x + width, y + height);
    path.lineTo(x, y + height);
    path.close();
    return path;
}

VxPath VxPathCreateRoundedRectangle(const VxRectangle& rect, uint16_t radius, bool centered)
{
    VxPath path;
    const VxHalfRectangle bounds = VxHalfRectangle::from(rect, centered);
    if (bounds.isEmpty())
        return path;
    const int32_t longerRadius = std::min(std::max(bounds.width, bounds.height) / 2, 2 * radius);
    // A radius of at most one half pixel has a control distance of 0 and so no visible curve, and
    // a plain rectangle takes its place.
    if (quarterControlDistance(longerRadius) == 0)
        return VxPathCreateRectangle(rect, centered);
    path.addRoundedRectangle(bounds, 2 * radius);
    return path;
}

// An angle of 0 also gives the empty path, even when the rectangle has an extent.
VxPath VxPathCreateArc(const VxRectangle& rect, uint16_t start, uint16_t angle, bool centered)
{
    VxPath path;
    if (!rect.isEmpty())
        path.addArc(VxHalfRectangle::from(rect, centered), start, angle);
    return path;
}

VxPath VxPathCreateSector(const VxRectangle& rect, uint16_t start, uint16_t angle, bool centered)
{
    VxPath path;
    if (!rect.isEmpty())
        path.addSector(VxHalfRectangle::from(rect, centered), start, angle);
    return path;
}
