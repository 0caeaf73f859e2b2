// A flash of light grows from a point with rays around it, and fades away over the picture after. Until the fade
// threshold the flash grows over the picture before; after it, the picture after comes in as the flash dies down.

#include "graphics/transitions/transition_frame.h"

#include <array>
#include <cmath>

namespace {

enum class Flash : size_t {
    Center = 0,
    Extent = 1,
    Color = 2,
    MaxStriationRadius = 3,
    StriationStrength = 4,
    StriationContrast = 5,
    FadeThreshold = 6,
};
constexpr VxGTransitionInput kFlashInputs[] = {
    {"Center", kVxGTransitionWhole},
    {"Extent", kVxGTransitionWhole},
    {"Color", VxGTransitionColorValue(0xFFFFCC99)},
    {"MaxStriationRadius", VxGTransitionNumber(2.58)},
    {"StriationStrength", VxGTransitionNumber(0.5)},
    {"StriationContrast", VxGTransitionNumber(1.375)},
    {"FadeThreshold", VxGTransitionNumber(0.85)},
};

constexpr double kRays = 48;
constexpr size_t kRaySteps = 4096;
// The share of the extent that the core of the flash reaches at its height.
constexpr double kCoreReach = 0.5;

void drawFlash(const VxGTransitionFrame& frame)
{
    const VxGTransitionPoint centre = frame.point(Flash::Center);
    const double reach = std::max(frame.extent(Flash::Extent).farthestCornerFrom(centre), 1.0);
    const double threshold = std::clamp(frame.number(Flash::FadeThreshold), 0.01, 0.99);
    const double t = frame.time;
    // How strong the flash is, rising to 1 at the threshold and falling to 0 at the end.
    const double strength = t < threshold ? t / threshold : (1 - t) / (1 - threshold);
    const auto toAfter = static_cast<float>(t < threshold ? 0 : (t - threshold) / (1 - threshold));
    const double core = std::max(kCoreReach * strength, 1e-6);
    const double rayLength = std::max(frame.number(Flash::MaxStriationRadius), 0.0) * core;
    const double rayStrength = std::max(frame.number(Flash::StriationStrength), 0.0);
    const double contrast = std::max(frame.number(Flash::StriationContrast), 0.01);
    const VxGTransitionColor light = frame.color(Flash::Color);
    // The rays' brightness by the direction from the centre, in whole turns.
    std::array<double, kRaySteps> rayAt;
    for (size_t i = 0; i < kRaySteps; ++i) {
        const double angle = (static_cast<double>(i) / (kRaySteps - 1) - 0.5) * 2 * M_PI;
        rayAt[i] = std::pow(0.5 + 0.5 * std::cos(kRays * angle), contrast * 4);
    }
    frame.paint([&](VxGTransitionPoint p) {
        const double distance = std::hypot(p.x - centre.x, p.y - centre.y) / reach;
        if (distance >= core && distance >= rayLength && (toAfter == 0 || toAfter == 1))
            return (toAfter == 0 ? frame.before : frame.after).opaqueAt(p);
        const double glow = std::max(1 - distance / core, 0.0);
        double rays = 0;
        if (distance < rayLength && rayStrength > 0) {
            const double turn = std::atan2(p.y - centre.y, p.x - centre.x) / (2 * M_PI) + 0.5;
            rays = rayStrength * rayAt[static_cast<size_t>(turn * (kRaySteps - 1))] * (1 - distance / rayLength);
        }
        const auto amount = static_cast<float>(std::min(strength * (glow * glow + rays), 1.0));
        const VxGTransitionColor under = VxGTransitionMix(frame.before.at(p), frame.after.at(p), toAfter);
        return (under + light * amount).toOpaquePixel();
    });
}

} // namespace

const VxGTransitionFilter kVxGFlashTransition{"CIFlashTransition", kFlashInputs, drawFlash};
