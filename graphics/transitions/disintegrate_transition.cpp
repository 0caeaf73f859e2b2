// The picture before falls away in the order of the mask's brightness, darkest first, and what is left of it casts a
// soft shadow on the picture after. The mask lies at the pictures' bottom left; without one, all goes at once.

#include "graphics/transitions/transition_frame.h"

namespace {

enum class Disintegrate : size_t { MaskImage = 0, ShadowRadius = 1, ShadowDensity = 2, ShadowOffset = 3 };
constexpr VxGTransitionInput kDisintegrateInputs[] = {
    {"MaskImage", VxGTransitionNoImage()},
    {"ShadowRadius", VxGTransitionNumber(8)},
    {"ShadowDensity", VxGTransitionNumber(0.65)},
    {"ShadowOffset", VxGTransitionVector({0, -10, 0, 0}, 2)},
};

// How much brighter than the time a caster's mask has to be for its shadow to be full, at a radius of one pixel.
constexpr double kSoftnessPerPixel = 0.01;

void drawDisintegrate(const VxGTransitionFrame& frame)
{
    const VxGTransitionPicture mask = frame.image(Disintegrate::MaskImage);
    const auto density = static_cast<float>(std::clamp(frame.number(Disintegrate::ShadowDensity), 0.0, 1.0));
    const double softness = std::max(frame.number(Disintegrate::ShadowRadius), 0.0) * kSoftnessPerPixel;
    const VxGTransitionPoint offset = frame.point(Disintegrate::ShadowOffset);
    const auto remains = [&](VxGTransitionPoint p) { return mask.luminanceAt(p) - frame.time; };
    frame.paint([&](VxGTransitionPoint p) {
        if (remains(p) >= 0)
            return frame.before.opaqueAt(p);
        const double caster = remains({p.x - offset.x, p.y - offset.y});
        const auto shade = static_cast<float>(density * VxGTransitionSmoothStep(0, softness, caster));
        return (frame.after.at(p) * (1 - shade)).toOpaquePixel();
    });
}

} // namespace

const VxGTransitionFilter kVxGDisintegrateWithMaskTransition{"CIDisintegrateWithMaskTransition", kDisintegrateInputs,
                                                             drawDisintegrate};
