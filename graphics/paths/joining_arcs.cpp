// Arcs that continue a subpath and are given by where they end, after the implementation notes of SVG.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "graphics/paths/ellipse.h"
#include "graphics/paths/path_record.h"

namespace {

using std::numbers::pi;

VxGPoint operator-(VxGPoint first, VxGPoint second)
{
    return {first.x - second.x, first.y - second.y};
}

float length(VxGPoint vector)
{
    return std::sqrt(vector.x * vector.x + vector.y * vector.y);
}

// From 0 to pi, and 0 when a vector has no direction.
float angleBetween(VxGPoint u, VxGPoint v)
{
    const float cosine = (u.x * v.x + u.y * v.y) / (length(u) * length(v));
    // Rounding can push the cosine just past 1, where acos has no answer. A vector of length 0
    // makes it 0 / 0, which is taken as 1 and so as angle 0.
    return std::acos(std::isnan(cosine) ? 1 : std::clamp(cosine, -1.0f, 1.0f));
}

float signedAngleBetween(VxGPoint u, VxGPoint v)
{
    // Positive when v lies towards increasing angles: from (1, 0) to (0, 1) it is +pi/2. Exactly
    // opposite vectors give +pi.
    return u.x * v.y - u.y * v.x < 0 ? -angleBetween(u, v) : angleBetween(u, v);
}

// Large means more than half a turn. Clockwise means a positive sweep, which looks clockwise where
// y points down.
struct ArcFlags {
    bool isLarge, isClockwise;
};

// The two ellipses through the ends of a chord. It works in a frame that has its origin in the middle of the chord and
// its axes along theirs.
class Chord {
public:
    Chord(VxGPoint from, VxGPoint to, VxGSize radii, float rotationDegrees)
        : m_rotation(VxGDegreesToRadians(rotationDegrees)),
          m_cosine(std::cos(m_rotation)),
          m_sine(std::sin(m_rotation)),
          m_middle{(from.x + to.x) * 0.5f, (from.y + to.y) * 0.5f},
          m_start(toFrame(from)),
          m_rx(std::fabs(radii.width)),
          m_ry(std::fabs(radii.height))
    {
        const float xx = m_start.x * m_start.x, yy = m_start.y * m_start.y, rxx = m_rx * m_rx, ryy = m_ry * m_ry;
        // The ends are too far apart for these radii, so both grow by one factor until the chord
        // fits as a diameter. A level chord of length 10 with radii of 3 has an excess of 25/9,
        // and both radii become 5.
        if (const float excess = xx / rxx + yy / ryy; excess > 1) {
            m_rx *= std::sqrt(excess);
            m_ry *= std::sqrt(excess);
            return;
        }
        // When the radii just fit, rounding can take this below 0.
        const float factor = std::sqrt(std::max(0.0f, (rxx * ryy - rxx * yy - ryy * xx) / (rxx * yy + ryy * xx)));
        // A chord from (-3, 0) to (3, 0) with radii of 5 has the start (-3, 0) and the factor 4/3,
        // which puts this center at (0, 4) and the other at (0, -4).
        m_center = {factor * m_rx * m_start.y / m_ry, -factor * m_ry * m_start.x / m_rx};
    }

    // Of the arc whose first direction is nearest to that of a line from `previous` to the start.
    ArcFlags flagsContinuing(VxGPoint previous) const
    {
        const VxGPoint direction = m_start - toFrame(previous);
        const auto turnWith = [&](VxGPoint center) {
            // The vector compared is the ellipse's tangent at the start, pointing towards
            // decreasing angles. A turn near 0 therefore continues the line counterclockwise, and
            // one near pi continues it clockwise.
            const VxGPoint u = onUnitCircle(m_start, center);
            return double{angleBetween({m_rx * u.y, -m_ry * u.x}, direction)};
        };
        const double turn = turnWith(m_center), otherTurn = turnWith(opposite(m_center));
        // Each ellipse can be followed in two directions, so its better fit is the smaller of the
        // turn and its supplement. The flags returned must pick the same center in appendArc:
        // equal flags for the opposite one, unequal flags for m_center. A tie goes to m_center.
        if (std::min(otherTurn, pi - otherTurn) < std::min(turn, pi - turn))
            return {otherTurn > pi - otherTurn, otherTurn > pi - otherTurn};
        return {turn <= pi - turn, turn > pi - turn};
    }

    void appendArc(VxGOutline& outline, ArcFlags flags) const
    {
        const VxGPoint center = flags.isLarge == flags.isClockwise ? opposite(m_center) : m_center;
        const VxGPoint u = onUnitCircle(m_start, center), v = onUnitCircle(opposite(m_start), center);
        // The signed angle is the short way round, and a full turn is added or taken off when its
        // direction is not the one asked for. In the example of the constructor, a large clockwise
        // arc uses (0, -4), measures -1.287 and becomes 4.996.
        float sweep = std::fmod(signedAngleBetween(u, v), kVxGFullTurn);
        if (sweep > 0 && !flags.isClockwise)
            sweep = static_cast<float>(sweep - 2 * pi);
        else if (sweep < 0 && flags.isClockwise)
            sweep = static_cast<float>(sweep + 2 * pi);

        // Undoes toFrame: rotates back first, then moves by the middle of the chord.
        const VxGPoint placed{m_cosine * center.x - m_sine * center.y + m_middle.x,
                              m_sine * center.x + m_cosine * center.y + m_middle.y};
        // No lead-in, because the outline already stands at the start of the chord.
        VxGPathAppendArc(outline, {placed, {m_rx, m_ry}, m_rotation}, signedAngleBetween({1, 0}, u), sweep,
                         VxGLeadIn::None);
    }

private:
    static VxGPoint opposite(VxGPoint point) { return {-point.x, -point.y}; }

    VxGPoint toFrame(VxGPoint point) const
    {
        const VxGPoint d = point - m_middle;
        return {d.x * m_cosine + d.y * m_sine, -d.x * m_sine + d.y * m_cosine};
    }

    VxGPoint onUnitCircle(VxGPoint point, VxGPoint center) const
    {
        // Dividing by the radii makes the ellipse a unit circle, so angles measured here are the
        // ones that VxGPathAppendArc expects.
        return {(point.x - center.x) / m_rx, (point.y - center.y) / m_ry};
    }

    // The order of these members matters: toFrame reads the cosine, the sine and the middle while
    // m_start is being initialized.
    const float m_rotation, m_cosine, m_sine;
    const VxGPoint m_middle, m_start;
    float m_rx, m_ry;
    VxGPoint m_center; // Of one ellipse; the other's is opposite.
};

// Where the last segment came from. After a close, that is the line back to the start of the subpath.
VxGPoint previousPoint(const VxGOutline& outline)
{
    const std::span<const VxGPoint> points = outline.points();
    if (!points.empty() && points.back() != outline.currentPoint())
        return points.back();
    // For a curve this is its last control point, which gives the direction at its end; for a line
    // it is where the line began.
    return points.size() < 2 ? VxGPoint{} : points[points.size() - 2];
}

void addEllipticArc(VxGPathRef path, VxGSize radii, float rotation, VxGPoint end, auto chooseFlags)
{
    VxGOutline* outline = VxGPathBeginChange(path);
    if (!outline)
        return;
    // These two cases must be handled before a Chord is made, since it divides by the radii and by
    // the squared distance of the ends.
    if (radii.width == 0 || radii.height == 0)
        return outline->lineTo(end);
    if (outline->currentPoint() == end)
        return;
    const Chord chord(outline->currentPoint(), end, radii, rotation);
    chord.appendArc(*outline, chooseFlags(chord));
}

} // namespace

void VxGPathEllipticArcToWithFlags(VxGPathRef path, VxGSize radii, float rotation, bool largeArc, bool sweep,
                                   VxGPoint end)
{
    addEllipticArc(path, radii, rotation, end, [&](const Chord&) { return ArcFlags{largeArc, sweep}; });
}

void VxGPathEllipticArcTo(VxGPathRef path, VxGSize radii, float rotation, VxGPoint end)
{
    addEllipticArc(path, radii, rotation, end, [&](const Chord& chord) {
        const VxGPoint previous = previousPoint(path->outline);
        // Without a direction to continue, the small clockwise arc is taken.
        return previous == path->outline.currentPoint() ? ArcFlags{false, true} : chord.flagsContinuing(previous);
    });
}

void VxGPathArcTo(VxGPathRef path, VxGPoint tangent, VxGPoint end, float radius)
{
    if (!VxGPathIsValid(path) || !path->isMutable)
        return;
    // Kept from before the first line is added, which moves the current point.
    const VxGPoint start = path->outline.currentPoint();
    const float angle = signedAngleBetween(start - tangent, end - tangent);
    // How far from the corner the circle touches both legs. At a right angle that is the radius
    // itself, as tan(pi/4) is 1.
    const float distance = std::fabs(radius / std::tan(angle * 0.5f));
    const auto touchPointTowards = [&](VxGPoint target) {
        const VxGPoint leg = target - tangent;
        const float share = distance / length(leg);
        // A leg too short to reach the touch point is used up to its far end.
        return length(leg) > distance ? VxGPoint{tangent.x + leg.x * share, tangent.y + leg.y * share} : target;
    };
    VxGPathLineTo(path, touchPointTowards(start));
    // From (-10, 0) by the corner (0, 0) to (0, 10) the angle is -pi/2, so the arc runs clockwise.
    // With radius 5 it goes from (-5, 0) to (0, 5).
    VxGPathEllipticArcToWithFlags(path, {radius, radius}, 0, false, angle < 0, touchPointTowards(end));
    VxGPathLineTo(path, end);
}
