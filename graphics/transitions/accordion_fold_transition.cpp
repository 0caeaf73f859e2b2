// The picture before folds up like an accordion towards its bottom, into pleats that darken as they close, and the
// picture after shows around it. The folded part rises to the bottom height as it closes.

#include "graphics/transitions/transition_frame.h"

#include <cmath>

namespace {

enum class Accordion : size_t { BottomHeight = 0, NumberOfFolds = 1, FoldShadowAmount = 2 };
constexpr VxGTransitionInput kAccordionInputs[] = {
    {"BottomHeight", VxGTransitionNumber(0)},
    {"NumberOfFolds", VxGTransitionNumber(3)},
    {"FoldShadowAmount", VxGTransitionNumber(0.1)},
};

constexpr double kMostFolds = 50;
// A pleat that faces away is this many times darker than one that faces the viewer.
constexpr double kAwayDarkening = 4;

void drawAccordionFold(const VxGTransitionFrame& frame)
{
    const double height = frame.height, t = frame.time;
    const double bottom = std::clamp(frame.number(Accordion::BottomHeight), 0.0, height) * t;
    const double folded = (height - bottom) * (1 - t);
    const double folds = std::clamp(std::round(frame.number(Accordion::NumberOfFolds)), 1.0, kMostFolds);
    const double shadow = std::clamp(frame.number(Accordion::FoldShadowAmount), 0.0, 1.0) * t;
    frame.paint([&](VxGTransitionPoint p) {
        if (p.y < bottom || p.y >= bottom + folded)
            return frame.after.opaqueAt(p);
        const double share = (p.y - bottom) / folded;
        const double pleats = share * 2 * folds, pleat = pleats - std::floor(pleats);
        const bool away = std::fmod(std::floor(pleats), 2) == 1;
        const double dark = std::min(shadow * (away ? kAwayDarkening : 1) * (0.5 + 0.5 * pleat), 1.0);
        const VxGTransitionColor color = frame.before.at({p.x, share * height});
        return (color * static_cast<float>(1 - dark)).toOpaquePixel();
    });
}

} // namespace

const VxGTransitionFilter kVxGAccordionFoldTransition{"CIAccordionFoldTransition", kAccordionInputs, drawAccordionFold};
