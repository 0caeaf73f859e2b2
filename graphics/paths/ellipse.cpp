/*
 * Turns arcs into cubic curves by working on an unrotated ellipse around the origin and then
 * rotating and moving the points. Longer arcs are cut into quarter turns, of which only the first
 * uses the lead-in.
 */
#include "graphics/paths/ellipse.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

void VxGPathAppendArcPiece(VxGOutline& outline, const VxGEllipse& ellipse, float start, float sweep, VxGLeadIn leadIn)
{
    const float rx = ellipse.radii.width, ry = ellipse.radii.height;
    // The length of the control arms as a share of the radii, 0.5523 for a quarter turn. It takes
    // the sign of the sweep, which turns the arms around for a backward arc.
    const float k = std::tan(0.25f * sweep) * 4 / 3;
    const float c0 = std::cos(start), s0 = std::sin(start), c1 = std::cos(start + sweep), s1 = std::sin(start + sweep);
    const float cosine = std::cos(ellipse.rotation), sine = std::sin(ellipse.rotation);
    const auto place = [&](float x, float y) {
        return VxGPoint{x * cosine - y * sine + ellipse.center.x, x * sine + y * cosine + ellipse.center.y};
    };

    if (leadIn == VxGLeadIn::Move)
        outline.moveTo(place(rx * c0, ry * s0));
    else if (leadIn == VxGLeadIn::Line)
        outline.lineTo(place(rx * c0, ry * s0));
    outline.cubicTo(place(rx * c0 - k * rx * s0, ry * s0 + k * ry * c0),
                    place(rx * c1 + k * rx * s1, ry * s1 - k * ry * c1), place(rx * c1, ry * s1));
}

void VxGPathAppendArc(VxGOutline& outline, const VxGEllipse& ellipse, float start, float sweep, VxGLeadIn leadIn)
{
    // An infinite sweep would otherwise be cut down to a full turn.
    if (!std::isfinite(sweep))
        return;
    float angle = std::fmod(start, kVxGFullTurn);
    for (float remaining = std::min(std::fabs(sweep), kVxGFullTurn); remaining > 0;) {
        // A sweep of 2 gives pieces of 1.5708 and 0.4292.
        const float size = static_cast<float>(std::min<double>(remaining, std::numbers::pi / 2));
        const float piece = std::copysign(size, sweep);
        VxGPathAppendArcPiece(outline, ellipse, angle, piece, std::exchange(leadIn, VxGLeadIn::None));
        angle += piece;
        remaining -= size;
    }
}
