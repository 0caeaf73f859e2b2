// Whether a point hits a graphic: its outline, its fill or a handle of its editor.

#include "engine/controls/graphic/edit_tool.h"
#include "engine/controls/graphic/graphic.h"
#include "engine/controls/graphic/point_runs.h"

namespace {

// An overlap that is larger is a selection rectangle, not a click.
constexpr uint16_t kLargestClick = 2;
// An oval with a side shorter than this is hit anywhere in its rectangle.
constexpr uint16_t kSmallestHollowOval = 5;
// Added to the line size on the inner side, so that a thin ring is easier to hit.
constexpr int32_t kOvalHitMargin = 2;

bool hitsOval(const VxRectangle& rect, VxPoint point, uint16_t lineSize, bool filled)
{
    if (rect.width < kSmallestHollowOval || rect.height < kSmallestHollowOval)
        return true;
    const int32_t radiusX = rect.width / 2 + 1, radiusY = rect.height / 2 + 1;
    // Scales the distance from the centre by the radii, less the inset, and compares it with the
    // unit circle.
    const auto liesOutside = [&](int32_t inset) {
        const double x = static_cast<double>(point.x - rect.x - radiusX) / (radiusX - inset);
        const double y = static_cast<double>(point.y - rect.y - radiusY) / (radiusY - inset);
        return x * x + y * y > 1;
    };
    const int32_t ring = lineSize + kOvalHitMargin;
    // The radius tests must come before the last call, as they keep its divisors above 0. For a
    // 100 by 60 oval at the origin with a line of 2, the radii are 51 and 31 and the ring is 4.
    // Point (3, 31) hits, since 48 / 51 is below 1 and 48 / 47 above it. Point (10, 31) hits only
    // a filled oval.
    return !liesOutside(0) && (filled || radiusX <= ring || radiusY <= ring || liesOutside(ring));
}

// An open run is filled as if it were closed, and is hit likewise.
bool hitsOutline(std::span<const VxPoint> points, VxPoint point, uint16_t lineSize, bool filled)
{
    return VxUtilPointNearPolyline(points, point.x, point.y, lineSize) ||
           (filled && VxUtilPointInPolygon(VxPointsCloseRuns(points), point.x, point.y));
}

} // namespace

bool VxGraphic::intersectsRect(const VxRectangle& rect)
{
    if (!VxControl::intersectsRect(rect))
        return false;
    const VxRectangle overlap = VxUtilRectIntersect(rect, m_rect);
    // A selected graphic is hit anywhere in its rectangle, hollow or not.
    if (overlap.width > kLargestClick || overlap.height > kLargestClick || getState(VxObjectState::Selected))
        return true;
    if (m_editTool && m_editTool->findHandle({overlap.x, overlap.y}))
        return true;

    const VxPoint point{rect.x, rect.y};
    const uint16_t lineSize = m_parameters.lineSize;
    const bool filled = getFlag(VxGraphicFlags::Filled);
    switch (getStoredStyle()) {
    case VxGraphicStyle::Rectangle:
    case VxGraphicStyle::RoundRect:
        // A hollow one is missed only inside both border and line.
        return filled || !VxUtilRectContainsPoint(VxUtilRectInset(getContentRect(), lineSize), point.x, point.y);
    case VxGraphicStyle::Polygon:
    // Fewer than two points make no outline, so the whole rectangle counts.
    case VxGraphicStyle::Curve: return m_points.size() < 2 || hitsOutline(m_points, point, lineSize, filled);
    // A line ignores the Filled flag.
    case VxGraphicStyle::Line: return hitsOutline(m_points, point, lineSize, false);
    case VxGraphicStyle::Oval: return hitsOval(m_rect, point, lineSize, filled);
    case VxGraphicStyle::Regular: return hitsOutline(getRegularVertices(), point, lineSize, filled);
    default: return false;
    }
}
