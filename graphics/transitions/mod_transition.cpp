// The picture after appears in rounded patches of a tilted grid around a centre, each patch growing from its middle,
// some patches sooner than others. The radius is the grid's step across; the compression squeezes it along.

#include "graphics/transitions/transition_frame.h"

#include <cmath>

namespace {

enum class Mod : size_t { Center = 0, Angle = 1, Radius = 2, Compression = 3 };
constexpr VxGTransitionInput kModInputs[] = {
    {"Center", kVxGTransitionWhole},
    {"Angle", VxGTransitionNumber(2)},
    {"Radius", VxGTransitionNumber(150)},
    {"Compression", VxGTransitionNumber(300)},
};

// A number from 0 to 1 that stands for one cell of the grid.
double cellDelay(double column, double row)
{
    const double h = std::sin(column * 127.1 + row * 311.7) * 43758.5453;
    return h - std::floor(h);
}

void drawMod(const VxGTransitionFrame& frame)
{
    const VxGTransitionPoint centre = frame.point(Mod::Center);
    const double angle = frame.number(Mod::Angle);
    const double radius = std::max(frame.number(Mod::Radius), 1.0);
    const double compression = frame.number(Mod::Compression) > 0 ? frame.number(Mod::Compression) : radius;
    const double stepAlong = radius * radius / compression;
    const double c = std::cos(angle), s = std::sin(angle);
    frame.paint([&](VxGTransitionPoint p) {
        const double dx = p.x - centre.x, dy = p.y - centre.y;
        const double u = (dx * c + dy * s) / radius, v = (dy * c - dx * s) / stepAlong;
        const double column = std::floor(u), row = std::floor(v);
        const double inside = std::hypot(u - column - 0.5, v - row - 0.5) * M_SQRT2; // 0 in the middle, 1 at corners.
        const double start = 0.5 * cellDelay(column, row);
        const bool shown = inside < (frame.time - start) / (1 - start) * 1.0001;
        return (shown ? frame.after : frame.before).opaqueAt(p);
    });
}

} // namespace

const VxGTransitionFilter kVxGModTransition{"CIModTransition", kModInputs, drawMod};
