// Transitions in which an edge crosses the pictures at an angle, leaving the picture after behind it: a plain swipe
// with a coloured band, bars that each swipe a little later than the one before, and the bright bar of a copier.
// The edge starts where the extent's first corner lies along the angle and ends beyond its last.

#include "graphics/transitions/transition_frame.h"

#include <cmath>

namespace {

// Where a point lies along the angle.
struct VxGAlong {
    double c, s;
    explicit VxGAlong(double angle) : c(std::cos(angle)), s(std::sin(angle)) {}
    double operator()(VxGTransitionPoint p) const { return p.x * c + p.y * s; }
    double across(VxGTransitionPoint p) const { return p.y * c - p.x * s; }
};

// A band of the width whose leading side starts at the extent's near edge and whose trailing side ends at its far
// edge. Gives, for a point, 0 behind the band, 1 ahead of it, and the place within it.
class VxGSweep {
public:
    VxGSweep(const VxGTransitionRect& extent, double angle, double width, double time)
        : m_along(angle), m_width(std::max(width, 1.0))
    {
        const auto [least, most] = extent.spanAlong(angle);
        m_behind = least - m_width + time * (most - least + m_width);
    }
    double operator()(VxGTransitionPoint p) const { return std::clamp((m_along(p) - m_behind) / m_width, 0.0, 1.0); }

private:
    VxGAlong m_along;
    double m_width, m_behind = 0;
};

enum class Swipe : size_t { Extent = 0, Color = 1, Angle = 2, Width = 3, Opacity = 4 };
constexpr VxGTransitionInput kSwipeInputs[] = {
    {"Extent", kVxGTransitionWhole},     {"Color", VxGTransitionColorValue(0xFFFFFFFF)},
    {"Angle", VxGTransitionNumber(0)},   {"Width", VxGTransitionNumber(300)},
    {"Opacity", VxGTransitionNumber(0)},
};

// The band goes softly from the picture after to the picture before, tinted with the colour at the opacity.
void drawSwipe(const VxGTransitionFrame& frame)
{
    const VxGSweep sweep(frame.extent(Swipe::Extent), frame.number(Swipe::Angle), frame.number(Swipe::Width),
                         frame.time);
    const VxGTransitionColor tint = frame.color(Swipe::Color);
    const auto opacity = static_cast<float>(std::clamp(frame.number(Swipe::Opacity), 0.0, 1.0));
    frame.paint([&](VxGTransitionPoint p) {
        const double k = sweep(p);
        if (k == 0 || k == 1)
            return (k == 0 ? frame.after : frame.before).opaqueAt(p);
        VxGTransitionColor color = VxGTransitionMix(frame.after.at(p), frame.before.at(p),
                                                    static_cast<float>(VxGTransitionSmoothStep(0, 1, k)));
        return VxGTransitionMix(color, tint, opacity).toOpaquePixel();
    });
}

enum class Bars : size_t { Angle = 0, Width = 1, BarOffset = 2 };
constexpr VxGTransitionInput kBarsInputs[] = {
    {"Angle", VxGTransitionNumber(3.14)},
    {"Width", VxGTransitionNumber(30)},
    {"BarOffset", VxGTransitionNumber(10)},
};

// Bars of the width run along the angle; each one's edge trails the one before by the offset.
void drawBarsSwipe(const VxGTransitionFrame& frame)
{
    const double angle = frame.number(Bars::Angle);
    const double width = std::max(frame.number(Bars::Width), 1.0);
    const double offset = frame.number(Bars::BarOffset);
    const VxGAlong along(angle);
    const auto [least, most] = frame.whole().spanAlong(angle);
    const auto [first, last] = frame.whole().spanAlong(angle + M_PI / 2);
    const double bars = std::ceil((last - first) / width);
    const double travel = most - least + std::abs(offset) * std::max(bars - 1, 0.0);
    // Each pixel is measured from where the bars start and from the side of the first one.
    frame.paint([&, start = least, side = first](VxGTransitionPoint p) {
        const double bar = std::floor((along.across(p) - side) / width);
        const double delay = std::abs(offset) * (offset < 0 ? bars - 1 - bar : bar);
        const bool passed = along(p) - start < frame.time * travel - delay;
        return (passed ? frame.after : frame.before).opaqueAt(p);
    });
}

enum class Copier : size_t { Extent = 0, Color = 1, Angle = 2, Width = 3, Opacity = 4 };
constexpr VxGTransitionInput kCopierInputs[] = {
    {"Extent", kVxGTransitionWhole},       {"Color", VxGTransitionColorValue(0xFF99FFCC)},
    {"Angle", VxGTransitionNumber(0)},     {"Width", VxGTransitionNumber(200)},
    {"Opacity", VxGTransitionNumber(1.3)},
};

// The picture after is left behind the middle of a bar of light, which is brightest there.
void drawCopyMachine(const VxGTransitionFrame& frame)
{
    const VxGSweep sweep(frame.extent(Copier::Extent), frame.number(Copier::Angle), frame.number(Copier::Width),
                         frame.time);
    const VxGTransitionColor light = frame.color(Copier::Color);
    const double opacity = std::max(frame.number(Copier::Opacity), 0.0);
    frame.paint([&](VxGTransitionPoint p) {
        const double k = sweep(p);
        if (k == 0 || k == 1)
            return (k == 0 ? frame.after : frame.before).opaqueAt(p);
        const VxGTransitionColor under = (k < 0.5 ? frame.after : frame.before).at(p);
        const double glow = std::min(opacity * (1 - std::abs(2 * k - 1)), 1.0);
        return (under + light * static_cast<float>(glow)).toOpaquePixel();
    });
}

} // namespace

const VxGTransitionFilter kVxGSwipeTransition{"CISwipeTransition", kSwipeInputs, drawSwipe};
const VxGTransitionFilter kVxGBarsSwipeTransition{"CIBarsSwipeTransition", kBarsInputs, drawBarsSwipe};
const VxGTransitionFilter kVxGCopyMachineTransition{"CICopyMachineTransition", kCopierInputs, drawCopyMachine};
