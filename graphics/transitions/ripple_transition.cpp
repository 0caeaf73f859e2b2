// A ring of the width spreads from a centre: inside it the picture after, outside it the picture before, and in the
// ring the picture after bent outwards by up to the scale and lit by the shading image across the ring.

#include "graphics/transitions/transition_frame.h"

#include <cmath>

namespace {

enum class Ripple : size_t { ShadingImage = 0, Center = 1, Extent = 2, Width = 3, Scale = 4 };
constexpr VxGTransitionInput kRippleInputs[] = {
    {"ShadingImage", VxGTransitionNoImage()}, {"Center", kVxGTransitionWhole},    {"Extent", kVxGTransitionWhole},
    {"Width", VxGTransitionNumber(100)},      {"Scale", VxGTransitionNumber(50)},
};

// How much the ring lightens and darkens without a shading image.
constexpr float kRingLight = 0.25f;

void drawRipple(const VxGTransitionFrame& frame)
{
    const VxGTransitionPoint centre = frame.point(Ripple::Center);
    const double width = std::max(frame.number(Ripple::Width), 1.0);
    const double reach = frame.extent(Ripple::Extent).farthestCornerFrom(centre);
    const double outer = frame.time * (reach + width);
    // The ring calms down as it spreads.
    const double scale = frame.number(Ripple::Scale) * (1 - frame.time);
    const VxGTransitionPicture shading = frame.image(Ripple::ShadingImage);
    frame.paint([&](VxGTransitionPoint p) {
        const double dx = p.x - centre.x, dy = p.y - centre.y, distance = std::hypot(dx, dy);
        if (distance >= outer)
            return frame.before.opaqueAt(p);
        if (distance <= outer - width)
            return frame.after.opaqueAt(p);
        const double phase = (outer - distance) / width; // 0 at the outer edge, 1 at the inner.
        const double bend = scale * std::sin(phase * M_PI) / std::max(distance, 1.0);
        VxGTransitionColor color = frame.after.sample({p.x - dx * bend, p.y - dy * bend});
        if (!shading.isEmpty()) {
            const VxGTransitionColor light = shading.at({phase * shading.width(), shading.height() / 2.0});
            color = color + light * light.alpha;
        } else {
            color = color * (1 + kRingLight * static_cast<float>(std::sin(2 * M_PI * phase)));
        }
        return color.toOpaquePixel();
    });
}

} // namespace

const VxGTransitionFilter kVxGRippleTransition{"CIRippleTransition", kRippleInputs, drawRipple};
