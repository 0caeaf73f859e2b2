// The shapes that are added to a path as whole subpaths.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "graphics/paths/ellipse.h"
#include "graphics/paths/path_record.h"

namespace {

constexpr float kFullTurnDegrees = 360;
// No quadratic piece spans more than this.
constexpr double kQuadraticPieceDegrees = 45;

// How far along its tangents the control points of a quarter ellipse lie.
constexpr float kCornerControl = 0.55228475f;

// An upright oval, whose arcs are made of quadratic curves. Angles are degrees.
struct Oval {
    VxGPoint center;
    VxGSize radii;

    // Written as a negation so that NaN radii count as empty too.
    bool isEmpty() const { return !(radii.width > 0 && radii.height > 0); }

    // `distance` is a multiple of the radii. A value above 1 gives a point outside the oval, as
    // the control points of the arcs need.
    VxGPoint pointAt(double angle, double distance = 1) const
    {
        const double radians = angle * std::numbers::pi / 180;
        // The four extreme points lie exactly on the axes.
        const auto snapped = [](double value) { return std::abs(value) < 1e-12 ? 0 : value; };
        return {center.x + radii.width * static_cast<float>(snapped(std::cos(radians)) * distance),
                center.y + radii.height * static_cast<float>(snapped(std::sin(radians)) * distance)};
    }

    // From the current point, which must be at the start.
    void appendArc(VxGOutline& outline, double start, float sweep) const
    {
        // The sweep must not be NaN, because converting the piece count to an integer would then
        // be undefined. The callers filter it out.
        const double total = std::clamp(sweep, -kFullTurnDegrees, kFullTurnDegrees);
        // A sweep of 100 degrees gives 3 pieces of 33.3 each, and a full turn gives 8 of 45. A
        // sweep of 0 adds nothing.
        const int pieces = static_cast<int>(std::ceil(std::abs(total) / kQuadraticPieceDegrees));
        for (int i = 0; i < pieces; ++i) {
            const double step = total / pieces;
            // The control point is where the tangents at both ends of the piece meet: at the
            // middle angle, 1 / cos(half the step) radii out, about 1.082 for 45 degrees. Each
            // angle is worked out from `start`, so rounding does not build up from piece to piece.
            outline.quadraticTo(pointAt(start + step * (i + 0.5), 1 / std::cos(step / 2 * std::numbers::pi / 180)),
                                pointAt(start + step * (i + 1)));
        }
    }

    // Starts and ends at the rightmost point. Positive angles run clockwise because y grows
    // downwards.
    void addWhole(VxGOutline& outline, bool isClockwise) const
    {
        outline.moveTo(pointAt(0));
        appendArc(outline, 0, isClockwise ? kFullTurnDegrees : -kFullTurnDegrees);
        outline.close();
    }
};

void appendRotatedArc(VxGOutline& outline, const Oval& oval, float rotation, float start, float sweep, VxGLeadIn leadIn)
{
    VxGPathAppendArc(outline, {oval.center, oval.radii, VxGDegreesToRadians(rotation)}, VxGDegreesToRadians(start),
                     VxGDegreesToRadians(sweep), leadIn);
}

// From the current point round the corner to `end`.
void appendCorner(VxGOutline& outline, VxGPoint corner, VxGPoint end)
{
    // With a radius of 10, the control point lies about 5.52 from the end of the curve and 4.48
    // from the corner.
    const auto towardsCorner = [&](VxGPoint from) {
        return VxGPoint{from.x + (corner.x - from.x) * kCornerControl, from.y + (corner.y - from.y) * kCornerControl};
    };
    outline.cubicTo(towardsCorner(outline.currentPoint()), towardsCorner(end), end);
}

// Goes clockwise from the left end of the top side. The radii must be no more than half the box,
// or the sides would run backwards. Each corner starts at the current point, so the order of the
// calls matters.
void addSidesAndCorners(VxGOutline& outline, const VxGRectangle& box, float rx, float ry)
{
    const float left = box.x, top = box.y, right = box.right(), bottom = box.bottom();
    outline.moveTo({left + rx, top});
    outline.lineTo({right - rx, top});
    appendCorner(outline, {right, top}, {right, top + ry});
    outline.lineTo({right, bottom - ry});
    appendCorner(outline, {right, bottom}, {right - rx, bottom});
    outline.lineTo({left + rx, bottom});
    appendCorner(outline, {left, bottom}, {left, bottom - ry});
    outline.lineTo({left, top + ry});
    appendCorner(outline, {left, top}, {left + rx, top});
    outline.close();
}

} // namespace

void VxGPathAddLine(VxGPathRef path, VxGPoint from, VxGPoint to)
{
    VxGPathMoveTo(path, from);
    VxGPathLineTo(path, to);
}

void VxGPathAddPolyline(VxGPathRef path, std::span<const VxGPoint> points)
{
    // Asked for before the test for no points, so even an empty polyline makes an immutable path
    // invalid.
    VxGOutline* outline = VxGPathBeginChange(path);
    if (!outline || points.empty())
        return;
    outline->moveTo(points[0]);
    for (VxGPoint point : points.subspan(1))
        outline->lineTo(point);
}

void VxGPathAddPolygon(VxGPathRef path, std::span<const VxGPoint> points)
{
    VxGPathAddPolyline(path, points);
    // Without points there is no new subpath, and closing would act on whatever the path held
    // before.
    if (!points.empty())
        VxGPathCloseSubpath(path);
}

void VxGPathAddRectangle(VxGPathRef path, const VxGRectangle& rectangle)
{
    if (VxGOutline* outline = VxGPathBeginChange(path))
        outline->addRectangle(rectangle);
}

void VxGPathAddRoundedRectangle(VxGPathRef path, const VxGRectangle& rectangle, VxGSize cornerRadii)
{
    VxGOutline* outline = VxGPathBeginChange(path);
    auto [rx, ry] = cornerRadii;
    // Comparing the edges this way turns away empty, negative and NaN sizes alike.
    if (!outline || rx < 0 || ry < 0 || !(rectangle.right() > rectangle.x && rectangle.bottom() > rectangle.y))
        return;
    // With one radius at 0 the corners are square, and the division below never meets a zero
    // radius.
    if (rx == 0 || ry == 0)
        return outline->addRectangle(rectangle);

    const VxGSize half{rectangle.width / 2, rectangle.height / 2};
    if (rx > half.width || ry > half.height) {
        // One factor for both radii keeps the shape of the corners. In a 100 x 40 rectangle, radii
        // of 30 x 30 shrink by 20 / 30 to about 20 x 20.
        const float shrink = std::min(half.width / rx, half.height / ry);
        rx *= shrink;
        ry *= shrink;
    }
    // No straight sides remain, so one oval replaces the four corners: a 40 x 40 rectangle with
    // radii of 40 shrinks them by 0.5 to 20 and ends up here. Its outline starts at the right, not
    // at the top.
    if (rx >= half.width && ry >= half.height)
        Oval{{rectangle.x + half.width, rectangle.y + half.height}, half}.addWhole(*outline, true);
    else
        addSidesAndCorners(*outline, rectangle, rx, ry);
}

void VxGPathAddEllipse(VxGPathRef path, VxGPoint center, VxGSize radii, float rotation)
{
    VxGOutline* outline = VxGPathBeginChange(path);
    if (!outline)
        return;
    if (rotation == 0)
        return Oval{center, radii}.addWhole(*outline, true);

    // Radians. The last quarter is a little shorter, which keeps the sum, 4.712389 + 1.5707961 =
    // 6.2831851, just under a full turn.
    constexpr float kQuarter = 1.5707964f, kHalf = 3.1415927f, kThreeQuarters = 4.712389f, kLastQuarter = 1.5707961f;
    const VxGEllipse ellipse{center, radii, VxGDegreesToRadians(rotation)};
    // Only the first piece moves to its start. The others carry on from the current point, so they
    // must follow in order.
    VxGPathAppendArcPiece(*outline, ellipse, 0, kQuarter, VxGLeadIn::Move);
    VxGPathAppendArcPiece(*outline, ellipse, kQuarter, kQuarter, VxGLeadIn::None);
    VxGPathAppendArcPiece(*outline, ellipse, kHalf, kQuarter, VxGLeadIn::None);
    VxGPathAppendArcPiece(*outline, ellipse, kThreeQuarters, kLastQuarter, VxGLeadIn::None);
    outline->close();
}

void VxGPathAddArc(VxGPathRef path, VxGPoint center, VxGSize radii, float rotation, float startAngle, float endAngle)
{
    VxGOutline* outline = VxGPathBeginChange(path);
    const Oval oval{center, radii};
    // The angles are not reduced to one turn: from 350 to 10 is a sweep of -340, not 20.
    const float sweep = endAngle - startAngle;
    if (!outline || sweep == 0 || std::isnan(sweep))
        return;
    // Comes before the test of the radii, so rotated arcs with empty radii are left to
    // VxGPathAppendArc.
    if (rotation != 0)
        return appendRotatedArc(*outline, oval, rotation, startAngle, sweep, VxGLeadIn::Move);
    if (oval.isEmpty())
        return;
    // A full turn becomes a closed oval that starts at angle 0, whatever `startAngle` is. Shorter
    // arcs start at their own angle and stay open.
    if (std::fabs(sweep) >= kFullTurnDegrees)
        return oval.addWhole(*outline, sweep > 0);
    outline->moveTo(oval.pointAt(startAngle));
    oval.appendArc(*outline, startAngle, sweep);
}

void VxGPathAddSector(VxGPathRef path, VxGPoint center, VxGSize size, float rotation, float startAngle, float endAngle)
{
    VxGOutline* outline = VxGPathBeginChange(path);
    if (!outline)
        return;
    // `size` holds whole diameters here, whereas VxGPathAddArc takes radii.
    const Oval oval{center, {size.width / 2, size.height / 2}};
    const float sweep = endAngle - startAngle;
    // The subpath starts at the centre, so the final close draws the second straight edge. A sweep
    // beyond a full turn is clamped for an upright oval, and the edges to the centre remain.
    outline->moveTo(center);
    if (rotation != 0) {
        appendRotatedArc(*outline, oval, rotation, startAngle, sweep, VxGLeadIn::Line);
    } else if (!oval.isEmpty() && std::isfinite(sweep)) {
        outline->lineTo(oval.pointAt(startAngle));
        oval.appendArc(*outline, startAngle, sweep);
    }
    outline->close();
}
