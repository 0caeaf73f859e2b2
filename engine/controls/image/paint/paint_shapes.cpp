// The tools that drag out a shape, and the two that collect vertices.

#include "engine/controls/image/paint/editable_rep.h"
#include "engine/core/defined_above/screen_device.h"
#include "engine/core/input_state.h"
#include "engine/core/settings/paint.h"
#include "foundation/numeric.h"
#include "graphics/path.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Draws shapes that follow the mouse, and curves and polygons that grow by vertices. A dragged
// shape starts with a snapshot of the bitmap; each step restores what the last one covered, draws
// the shape anew and answers the area to redraw. A curve adds segments for good, whereas each
// polygon side is dragged like a line and made permanent by a new snapshot when its vertex is set.
// At the end, the collected vertices are drawn once more as one path, filled if filling is on.
constexpr int32_t kFullCircle = 360;
constexpr double kFullTurn = 2 * std::numbers::pi;
// One below the device's limit, because the point that closes a polygon is added without a test.
constexpr size_t kMaxVertices = VxScreenDevice::getMaxPoints() - 1;

// Null, which takes no shapes and draws nothing, when it cannot be made.
VxGOwnedPath newPath()
{
    VxGOwnedPath path;
    std::ignore = VxGPathCreateMutable(path);
    return path;
}

// Needs at least one point, as the first is read directly.
VxGOwnedPath pathThrough(std::span<const VxPoint> points, bool closed)
{
    VxGOwnedPath path = newPath();
    VxGPathMoveTo(path, {float(points.front().x), float(points.front().y)});
    for (const VxPoint point : points.subspan(1))
        VxGPathLineTo(path, {float(point.x), float(point.y)});
    if (closed)
        VxGPathCloseSubpath(path);
    return path;
}

VxGOwnedPath pathOfShape(VxTool tool, const VxGRectangle& box)
{
    VxGOwnedPath path = newPath();
    const VxGPoint center{box.x + box.width / 2, box.y + box.height / 2};
    // The angles run the opposite way round in the path. A start of 30 and an arc of 90 become 240
    // to 330.
    const auto start = float(kFullCircle - Vxarcangle - Vxstartangle), end = float(kFullCircle - Vxstartangle);
    if (tool == VxTool::Rectangle)
        VxGPathAddRectangle(path, box);
    else if (tool == VxTool::RoundedRectangle)
        VxGPathAddRoundedRectangle(path, box, {float(Vxroundradius), float(Vxroundradius)});
    else if (Vxarcangle == 0 || Vxarcangle % kFullCircle != 0)
        VxGPathAddSector(path, center, box.size(), 0, start, end);
    else
        VxGPathAddEllipse(path, center, {box.width / 2, box.height / 2}, 0);
    return path;
}

VxRectangle spanning(VxPoint first, VxPoint second)
{
    return VxUtilRectFromPoints(first.x, first.y, second.x, second.y);
}

// The square cap of a slanting line reaches further than half its width. Nothing beyond the bitmap matters.
VxRectangle withOutline(const VxRectangle& shape, const VxRectangle& bounds)
{
    const int32_t reach = Vxlinesize + 2;
    const int32_t left = std::clamp<int32_t>(shape.x - reach, 0, bounds.width);
    const int32_t top = std::clamp<int32_t>(shape.y - reach, 0, bounds.height);
    // The right and bottom edges cannot fall short of the left and top, so a shape wholly outside
    // gives an empty rectangle, not a negative size.
    return VxUtilMakeRect(left, top, std::clamp<int32_t>(shape.right() + reach, left, bounds.width) - left,
                          std::clamp<int32_t>(shape.bottom() + reach, top, bounds.height) - top);
}

// A direction and distance from a fixed point, in radians. When both points are the same, the
// length is 0 and endAt answers the origin for any direction.
struct Ray {
    Ray(VxPoint from, VxPoint to)
        : origin(from),
          length(std::hypot(to.x - from.x, to.y - from.y)),
          angle(std::atan2(to.y - from.y, to.x - from.x))
    {}

    // Truncates, but not a whole number that arithmetic has left a hair short.
    VxPoint endAt(double direction) const
    {
        // A product of 4.999999999999999 becomes 5, while 4.99 still becomes 4.
        constexpr double kSlack = 1 + 1e-12;
        return VxUtilMakePoint(origin.x + VxTruncate<int32_t>(std::cos(direction) * length * kSlack),
                               origin.y + VxTruncate<int32_t>(std::sin(direction) * length * kSlack));
    }

    double nearestSlice() const
    {
        const double step = kFullTurn / Vxslices;
        // With 8 slices a step is 45 degrees: 50 goes to 45 and 70 to 90. Rounding down after
        // adding a half treats negative angles alike, so -50 goes to -45.
        return step * std::floor(angle / step + 0.5);
    }

    VxPoint origin;
    double length;
    double angle;
};

} // namespace

void VxEditableImageRep::startShape()
{
    snapToGrid(m_point);
    m_anchor = m_point;
    m_shapeRect = {m_anchor.x, m_anchor.y, 1, 1};
    // Without a snapshot, updateShapeBounds restores nothing and drawing goes on.
    if (!VxImageBitmapCopy(m_bitmap, m_snapshot))
        m_snapshot = {};
}

// Takes away the shape that the last step drew, and answers all that this step changes.
VxRectangle VxEditableImageRep::updateShapeBounds(const VxRectangle& shape)
{
    // The old rectangle is widened by the outline's reach, as the stroke also painted there. This
    // must run before the new shape is drawn, or the restored rows would wipe parts of it out.
    const VxRectangle stale = withOutline(std::exchange(m_shapeRect, shape), bounds());
    for (int32_t y = stale.y; m_snapshot && y < stale.bottom(); ++y)
        std::ranges::copy(m_snapshot.row(y).subspan(stale.x, stale.width), m_bitmap.row(y).begin() + stale.x);
    return VxUtilRectUnion(stale, withOutline(shape, bounds()));
}

VxRectangle VxEditableImageRep::drawShape()
{
    snapToGrid(m_point);
    constrainToSquare();
    // The far corner can depend on the mouse's point, so it is asked for after the grid and the
    // square have settled that.
    const VxRectangle shape = spanning(getFarCorner(), m_point);
    const VxRectangle changed = updateShapeBounds(shape);

    // The outline runs through the shape's outermost pixels, and a fill that has none takes those in too.
    const float inset = Vxlinesize != 0 ? 1 : 0;
    const VxGOwnedPath path =
        pathOfShape(*m_stroke, {float(shape.x), float(shape.y), shape.width - inset, shape.height - inset});
    fillAndStrokeShape(path);
    return changed;
}

void VxEditableImageRep::fillAndStrokeShape(VxGPathRef path)
{
    // The fill goes first, so that the outline covers its edge.
    if (Vxfilled)
        fillPath(path, Vxlinesize != 0);
    if (Vxlinesize != 0)
        strokePath(path);
}

VxRectangle VxEditableImageRep::drawLine()
{
    // From the mouse each time: a direction taken again from a point already put on it can come out a pixel short.
    m_point = m_mouse;
    snapToGrid(m_point);
    if (const Ray ray(m_anchor, m_point); Vxmodifierstate & VxModifiers::Shift)
        m_point = ray.endAt(ray.nearestSlice());
    // Only the line tool can grow from its centre; a polygon's side has to start at the last
    // vertex.
    const VxPoint ends[] = {m_stroke == VxTool::Line ? getFarCorner() : m_anchor, m_point};
    const VxRectangle changed = updateShapeBounds(spanning(ends[0], ends[1]));
    strokePath(pathThrough(ends, false));
    return changed;
}

VxRectangle VxEditableImageRep::drawRegularPolygon()
{
    const Ray ray(m_anchor, m_point);
    const double firstAngle = Vxmodifierstate & VxModifiers::Shift ? ray.nearestSlice() : ray.angle;
    // The anchor is the centre and the mouse sets the first corner. The others follow at equal
    // turns, 90 degrees apart for four sides, and the union of the corners gives the area to
    // restore later.
    std::vector<VxPoint> corners{ray.endAt(firstAngle)};
    VxRectangle shape = spanning(corners.front(), corners.front());
    for (uint32_t index = 1; index < Vxpolysides; ++index) {
        corners.push_back(ray.endAt(firstAngle + index * kFullTurn / Vxpolysides));
        shape = VxUtilRectUnion(shape, spanning(corners.back(), corners.back()));
    }
    const VxRectangle changed = updateShapeBounds(shape);
    fillAndStrokeShape(pathThrough(corners, true));
    return changed;
}

VxRectangle VxEditableImageRep::extendCurve()
{
    // At the limit the curve stops growing, but the stroke goes on.
    if (m_vertices.size() >= kMaxVertices)
        return {};
    const VxPoint ends[] = {m_vertices.back(), m_point};
    m_vertices.push_back(m_point);
    strokePath(pathThrough(ends, false));
    return withOutline(spanning(ends[0], ends[1]), bounds());
}

void VxEditableImageRep::addPolygonVertex(uint16_t button)
{
    // Back on the first vertex, the polygon closes itself and ends.
    if (m_point == m_vertices.front()) {
        m_vertices.push_back(m_point);
        finishStroke();
    } else if ((button == VxMouseButton::Right) != m_isErasing) {
        finishStroke();
    } else if (m_vertices.size() < kMaxVertices) {
        m_vertices.push_back(m_point);
        // The new snapshot includes the side just placed, so dragging the next one no longer takes
        // it away.
        startShape();
    }
}

void VxEditableImageRep::finishVertices()
{
    // The side that was following the mouse leads to no vertex.
    updateShapeBounds({});
    // Emptied before drawing, so no vertex carries over into the next stroke.
    const std::vector<VxPoint> vertices = std::exchange(m_vertices, {});
    // Two points enclose nothing. An unfilled path stays open unless its last vertex repeats the
    // first.
    const bool isFilled = Vxfilled && vertices.size() > 2;
    const VxGOwnedPath path = pathThrough(vertices, isFilled);
    if (isFilled)
        fillPath(path, true);
    strokePath(path);
    // The fill can reach far beyond the last side, so the whole bitmap is redrawn.
    redraw(bounds());
}
