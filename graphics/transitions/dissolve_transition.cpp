// The picture after shows through the picture before more and more.

#include <cmath>

#include "graphics/pixel_math.h"
#include "graphics/transitions/transition_frame.h"

namespace {

void drawDissolve(const VxGTransitionFrame& frame)
{
    const auto share = static_cast<uint32_t>(std::lround(frame.time * 255));
    frame.paint([&](VxGTransitionPoint p) {
        return VxGPixelMix(frame.before.pixelAt(p), 255 - share, frame.after.pixelAt(p), share) | kVxGAlphaMask;
    });
}

} // namespace

const VxGTransitionFilter kVxGDissolveTransition{"CIDissolveTransition", {}, drawDissolve};
