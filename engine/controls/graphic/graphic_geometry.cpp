// How a graphic's points, gradients and rectangle follow each other.

#include "engine/controls/graphic/edit_tool.h"
#include "engine/controls/graphic/graphic.h"
#include "engine/controls/graphic/point_runs.h"
#include "engine/drawing/context.h"
#include "foundation/numeric.h"

#include <cmath>
#include <numbers>

namespace {

using namespace VxGraphicFlags;
using Style = VxGraphicStyle;

// Shortest side that getRectForShape gives a polygon without markers, so that a flat or tiny one
// still gets a rectangle of some breadth.
constexpr uint16_t kMinPolygonSide = 8;
// Factor on the line width. Half of the product reaches the corner of a square cap on a slanted
// line.
constexpr double kSquareCapReach = 1.414213562;

// How far a marker reaches from its vertex on each side.
struct Reach {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// Marker points are relative to their vertex, which is the origin here. A marker from x = 3 to x =
// 7 reaches 0 to the left and 7 to the right. Without points all four distances are 0.
Reach reachOf(std::span<const VxPoint> marker)
{
    const VxRectangle bounds = VxPointsGetBounds(marker).value_or(VxRectangle{});
    return {std::max(-bounds.x, 0), std::max(-bounds.y, 0), std::max(bounds.right(), 0), std::max(bounds.bottom(), 0)};
}

// Moves the edges out, or with a sign of -1 in.
VxRectangle grow(const VxRectangle& rect, const Reach& reach, int32_t sign)
{
    // When shrinking, a side stops at 0: a width of 6 with a reach of 5 on both sides gives 0, not
    // -4.
    return VxUtilMakeRect(rect.x - sign * reach.left, rect.y - sign * reach.top,
                          std::max(rect.width + sign * (reach.left + reach.right), 0),
                          std::max(rect.height + sign * (reach.top + reach.bottom), 0));
}

void widenToMinimum(int16_t& start, uint16_t& length)
{
    if (length >= kMinPolygonSide)
        return;
    // A length of 3 becomes 8 and the start moves back by (8 - 3) / 2 = 2, so the middle stays put
    // to within one unit.
    start = static_cast<int16_t>(start - (kMinPolygonSide - length) / 2);
    length = kMinPolygonSide;
}

VxPoint relativeTo(const VxRectangle& rect, VxPoint point)
{
    return VxPointClamped(point.x - rect.x, point.y - rect.y);
}

// Puts a point where its reference lay in a rectangle of another size. Along a side of no length it stays.
void rescale(VxPoint& point, VxPoint reference, const VxRectangle& from, const VxRectangle& to)
{
    // Multiplies before it divides, so that the fraction isn't lost, and in 64 bits, so that the
    // product can't overflow. An x of 25 in a width of 100 lands at 10 + 200 * 25 / 100 = 60 in a
    // rectangle at x = 10 that is 200 wide.
    point = VxPointClamped(from.width == 0 ? point.x : to.x + int64_t{to.width} * reference.x / from.width,
                           from.height == 0 ? point.y : to.y + int64_t{to.height} * reference.y / from.height);
}

void scaleGradient(VxGradientFill& gradient, const VxRectangle& from, const VxRectangle& to)
{
    // The reference is taken at the first resize and kept for later ones, which would otherwise
    // add up their rounding. Once it exists, its own rectangle takes the place of the one passed
    // as from.
    if (!gradient.reference)
        gradient.reference = {relativeTo(from, gradient.origin), relativeTo(from, gradient.primary),
                              relativeTo(from, gradient.secondary), from};
    const VxGradientReference& reference = *gradient.reference;
    rescale(gradient.origin, reference.origin, reference.rect, to);
    rescale(gradient.primary, reference.primary, reference.rect, to);
    rescale(gradient.secondary, reference.secondary, reference.rect, to);
}

} // namespace

// The rectangle

int32_t VxGraphic::getStrokeAllowance() const
{
    // The result is the distance that the stroke may cover beyond the shape on each side.
    // getShapeRect takes it off and getRectForShape adds it, so both depend on the same answer.
    const Style style = getStoredStyle();
    int32_t width = m_parameters.lineSize;
    if (width == 0)
        return 0;
    if (style == Style::Rectangle || style == Style::RoundRect || style == Style::Oval)
        return width / 2 + 1;
    // Arrows settle the allowance alone. Miter and cap are then not looked at.
    if (getFlag(Arrows))
        return m_parameters.getArrowLength();
    // The two factors add to each other's effect. A width of 4 with a miter limit of 10 counts as
    // 40, a square cap makes that 57, and the allowance is 57 / 2 + 1 = 29.
    if ((style == Style::Polygon || style == Style::Curve) && decodeJoinStyle() == VxJoinStyle::Miter)
        width = VxSaturate<uint16_t>(std::ceil(static_cast<float>(width) * m_parameters.miterLimit));
    if (isDrawnFromPoints() && decodeCapStyle() == VxCapStyle::Square)
        width = VxSaturate<uint16_t>(std::ceil(width * kSquareCapReach));
    return width / 2 + 1;
}

bool VxGraphic::showsMarkers() const
{
    return getStoredStyle() == Style::Polygon && getFlag(MarkerDrawn);
}

// Goes from the outer rectangle to the one that the bare points span, by taking off stroke, marker
// reach and half the marker's line.
VxRectangle VxGraphic::getShapeRect(const VxRectangle& rect) const
{
    if (getFlag(DontResize))
        return rect;
    VxRectangle shape = VxUtilRectInset(rect, getStrokeAllowance());
    if (showsMarkers()) {
        shape = VxUtilRectInset(grow(shape, reachOf(m_markerPoints), -1), m_parameters.markerLineSize / 2 + 1);
        // Large markers can use up the whole rectangle. A side of at least 1 remains, so that a
        // reference taken from it can still be scaled.
        shape.width = std::max<uint16_t>(shape.width, 1);
        shape.height = std::max<uint16_t>(shape.height, 1);
    }
    return shape;
}

// The way back from getShapeRect, except where a side was clamped there or is widened here. With a
// stroke allowance of 3, a marker reach of 5 all round and a marker line of 2, a shape 100 wide
// gets 3 + 5 + 2 = 10 on each side and becomes 120 wide.
VxRectangle VxGraphic::getRectForShape(const VxRectangle& shape) const
{
    if (getFlag(DontResize))
        return shape;
    VxRectangle rect = VxUtilRectInset(shape, -getStrokeAllowance());
    if (showsMarkers())
        return VxUtilRectInset(grow(rect, reachOf(m_markerPoints), 1), -(m_parameters.markerLineSize / 2 + 1));
    if (getStoredStyle() == Style::Polygon) {
        widenToMinimum(rect.x, rect.width);
        widenToMinimum(rect.y, rect.height);
    }
    return rect;
}

VxRectangle VxGraphic::getContentRect() const
{
    return getFlag(VxObjectFlags::ShowBorder) ? VxUtilRectInset(m_rect, appearance().borderWidth) : m_rect;
}

void VxGraphic::recomputeRectFromPoints()
{
    // Styles that aren't drawn from points take their shape from the rectangle, so it must not
    // follow the points there.
    if (!isDrawnFromPoints() || getFlag(DontResize))
        return;
    // Without bounds, when the list is empty or holds only breaks, the old rectangle stays.
    if (const std::optional<VxRectangle> bounds = VxPointsGetBounds(m_points))
        m_rect = getRectForShape(*bounds);
}

void VxGraphic::setRect(const VxRectangle& rect)
{
    // The move, the offsets and the old shape are all worked out from m_rect, so it is replaced
    // only at the end.
    const bool isMove = rect.width == m_rect.width && rect.height == m_rect.height;
    const int32_t dx = rect.x - m_rect.x, dy = rect.y - m_rect.y;
    // Points scale between the shape rectangles, because the stroke doesn't grow with the graphic.
    // With an allowance of 3, going from 106 to 206 wide scales the points from 100 to 200.
    const VxRectangle from = getShapeRect(m_rect), to = getShapeRect(rect);
    // A move leaves the references alone. They are relative to the corner of their own rectangle,
    // and the next resize supplies the new position.
    if (isMove)
        VxUtilOffsetPoints(m_points, dx, dy);
    else if (!m_points.empty())
        scalePoints(from, to);

    for (VxGradientFill* gradient : {m_fillGradient.get(), m_strokeGradient.get()}) {
        if (gradient && isMove) {
            for (VxPoint* point : {&gradient->origin, &gradient->primary, &gradient->secondary})
                *point = VxPointClamped(point->x + dx, point->y + dy);
        } else if (gradient) {
            scaleGradient(*gradient, from, to);
        }
    }
    m_rect = rect;
}

void VxGraphic::scalePoints(const VxRectangle& from, const VxRectangle& to)
{
    // The reference must hold one entry for each entry of m_points, since both are read by the
    // same index. Code that replaces or edits the points therefore resets it.
    if (!m_reference) {
        auto& [points, rect] = m_reference.emplace(m_points, from);
        VxUtilOffsetPoints(points, -from.x, -from.y);
        // A level or upright line gets a slight slope, so that resizing can turn it.
        if (points.size() == 2 && points[0].x == points[1].x) {
            ++points[1].x;
            ++rect.width;
        }
        if (points.size() == 2 && points[0].y == points[1].y) {
            // A level line has a shape height of 0, which rescale can't stretch. With the height
            // raised to 1 and the second point at y = 1, a resize to a height of 50 puts that
            // point 50 below the first.
            ++points[1].y;
            ++rect.height;
        }
    }
    for (size_t index = 0; index < m_points.size(); ++index) {
        // Breaks are passed over, because rescale would clamp them into ordinary points and join
        // the runs.
        if (!VxUtilPointIsBreak(m_points[index]))
            rescale(m_points[index], m_reference->points[index], m_reference->rect, to);
    }
}

void VxGraphic::flipHorizontally()
{
    flip(&VxPoint::x, &VxRectangle::width);
}

void VxGraphic::flipVertically()
{
    flip(&VxPoint::y, &VxRectangle::height);
}

// Only the references turn over. The change of size that follows brings the points along.
void VxGraphic::flip(int16_t VxPoint::*coordinate, uint16_t VxRectangle::*extent)
{
    const auto mirror = [&](VxPoint& point, const VxRectangle& rect) {
        // In a width of 100, x = 25 becomes 75, and a second flip brings back 25.
        point.*coordinate = VxSaturate<int16_t>(rect.*extent - point.*coordinate);
    };
    if (m_reference) {
        // Entries of breaks are mirrored as well. That has no effect, as scalePoints looks for
        // breaks in m_points.
        for (VxPoint& point : m_reference->points)
            mirror(point, m_reference->rect);
    }
    for (VxGradientFill* gradient : {m_fillGradient.get(), m_strokeGradient.get()}) {
        if (gradient == nullptr || !gradient->reference)
            continue;
        VxGradientReference& reference = *gradient->reference;
        for (VxPoint* point : {&reference.origin, &reference.primary, &reference.secondary})
            mirror(*point, reference.rect);
    }
}

// The points

bool VxGraphic::closePolygons(Points& points) const
{
    if (getStoredStyle() != Style::Polygon)
        return true;
    // Closing can add a point per run, so the limit is checked on the result. On failure the
    // caller's list is unchanged.
    Points closed = VxPointsCloseRuns(points);
    if (closed.size() > kMaxListLength)
        return false;
    points = std::move(closed);
    return true;
}

void VxGraphic::replacePoints(Points points)
{
    m_points = std::move(points);
    // The old reference describes other points, perhaps a different number of them.
    m_reference.reset();
    if (GetEditMode() == VxGraphicEditMode::Polygon)
        m_editTool->endDrag();
}

bool VxGraphic::setPointList(Points points)
{
    // Both checks come before changeShape, so a refused list leaves the graphic as it was. An open
    // polygon is accepted while the graphic isn't filled, and setFilled closes it later.
    if (points.size() > kMaxListLength || (getFlag(Filled) && !closePolygons(points)))
        return false;
    changeShape([&] {
        replacePoints(std::move(points));
        recomputeRectFromPoints();
    });
    return true;
}

bool VxGraphic::setMarkerPoints(Points points)
{
    if (points.size() > kMaxListLength || (getFlag(MarkerFilled) && !closePolygons(points)))
        return false;
    changeShape([&] {
        m_markerPoints = std::move(points);
        // Must precede the recomputing, which asks showsMarkers whether to make room for the
        // markers.
        setFlag(MarkerDrawn, !m_markerPoints.empty());
        recomputeRectFromPoints();
    });
    return true;
}

bool VxGraphic::setFilled(bool filled)
{
    // Closing repeats points that are already in the list. The bounds stay the same, so the
    // rectangle needs no recomputing. Turning the fill off leaves the added points in.
    if (filled && !getFlag(Filled) && getStoredStyle() == Style::Polygon) {
        Points points = m_points;
        if (!closePolygons(points))
            return false;
        replacePoints(std::move(points));
    }
    if (changeFlag(Filled, filled)) {
        layer().needsRecomputing = true;
        layerRedrawAll();
    }
    return true;
}

bool VxGraphic::setMarkerFilled(bool filled)
{
    if (filled && !getFlag(MarkerFilled) && !closePolygons(m_markerPoints))
        return false;
    if (changeFlag(MarkerFilled, filled))
        layerRedrawAll();
    return true;
}

// Moves two entries together, such as the first and last point of a closed run, which would
// otherwise come apart. Passing the same index twice moves one point. Both must lie within the
// list.
void VxGraphic::setPoint(size_t index, size_t twin, VxPoint point)
{
    if (m_points[index] == point)
        return;
    changeShape([&] {
        const VxRectangle oldRect = m_rect;
        m_points[index] = m_points[twin] = point;
        m_reference.reset();
        // A polygon that has no room for its closing points stays open.
        if (getFlag(Filled))
            static_cast<void>(closePolygons(m_points));
        recomputeRectFromPoints();
        for (VxGradientFill* gradient : {m_fillGradient.get(), m_strokeGradient.get()}) {
            // A gradient's reference still fits as long as the rectangle hasn't changed.
            if (gradient && m_rect != oldRect)
                gradient->reference.reset();
        }
    });
}

VxGraphic::Points VxGraphic::getRegularPolygonPoints(const VxRectangle& rect) const
{
    constexpr double kTurn = 2 * std::numbers::pi;
    const double first = m_parameters.angle * kTurn / VxGraphicParameters::kFullTurn;
    const int32_t halfWidth = rect.width / 2, halfHeight = rect.height / 2;
    Points vertices;
    vertices.reserve(m_parameters.polySides + 1u);
    for (uint32_t index = 0; index < m_parameters.polySides; ++index) {
        // Each angle is worked out from the index, not from the previous angle, so rounding
        // doesn't build up. With 4 sides, angle 0 and a square of 100 at the origin, the radius is
        // 49 and the vertices are (99, 50), (50, 99), (1, 50) and (50, 1).
        const double angle = index * kTurn / m_parameters.polySides + first;
        vertices.push_back(
            VxPointClamped(rect.x + halfWidth + VxTruncate<int32_t>(std::cos(angle) * (halfWidth - 1)),
                           rect.y + halfHeight + VxTruncate<int32_t>(std::sin(angle) * (halfHeight - 1))));
    }
    // Repeats the first vertex to close the outline, so polySides must not be 0 here.
    vertices.push_back(vertices.front());
    return vertices;
}

VxGraphic::Points VxGraphic::getRegularVertices() const
{
    // Inset by half the line, so that the stroke's middle runs through these vertices.
    // getEffectivePoints uses the full rectangle instead.
    return getRegularPolygonPoints(VxUtilRectInset(getContentRect(), m_parameters.lineSize / 2));
}

VxGraphic::Points VxGraphic::getEffectivePoints() const
{
    switch (getStoredStyle()) {
    case Style::Rectangle:
        return {{m_rect.x, m_rect.y},
                VxPointClamped(m_rect.right(), m_rect.y),
                VxPointClamped(m_rect.right(), m_rect.bottom()),
                VxPointClamped(m_rect.x, m_rect.bottom())};
    case Style::RoundRect:
        return VxUtilRoundRectPoints(m_rect, m_parameters.roundRadius, 0, VxGraphicParameters::kFullTurn,
                                     getFlag(Filled));
    case Style::Oval:
        // Half the longer side as the corner radius leaves no straight part along the shorter one,
        // which makes the round rectangle an oval.
        return VxUtilRoundRectPoints(m_rect, std::max(m_rect.width, m_rect.height) / 2, m_parameters.startAngle,
                                     m_parameters.arcAngle, getFlag(Filled));
    case Style::Regular: return getRegularPolygonPoints(m_rect);
    default: return m_points;
    }
}
