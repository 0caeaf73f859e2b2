// The picture after shows through the picture before more and more.

#include "graphics/transitions/transition_frame.h"

namespace {

void drawDissolve(const VxGTransitionFrame& frame)
{
    const auto k = static_cast<float>(frame.time);
    frame.paint([&](VxGTransitionPoint p) {
        return VxGTransitionMix(frame.before.at(p), frame.after.at(p), k).toOpaquePixel();
    });
}

} // namespace

const VxGTransitionFilter kVxGDissolveTransition{"CIDissolveTransition", {}, drawDissolve};
