#include "engine/drawing/pixel_scale.h"

#include "engine/drawing/redraw.h"
#include "platform/screen_device.h"

namespace {

constexpr float kSystemScale = 1;

float pixelScale = kSystemScale;
bool usesPixelScaling = true;

void changeScale(float scale)
{
    pixelScale = scale;
    // TODO(#7): fit the view of every open stack to its window again.
    VxRedrawDirtyAllStacks();
}

} // namespace

float VxPixelScaleGet()
{
    return pixelScale;
}

void VxPixelScaleSet(float scale)
{
    if (usesPixelScaling && scale != pixelScale)
        changeScale(scale);
}

bool VxPixelScaleGetUsePixelScaling()
{
    return usesPixelScaling;
}

void VxPixelScaleSetUsePixelScaling(bool use)
{
    if (use == usesPixelScaling)
        return;
    usesPixelScaling = use;
    changeScale(kSystemScale);
}

std::vector<double> VxPixelScaleListScreenScales(bool all)
{
    std::vector<double> scales;
    for (const VxDisplay& display : Vxscreen->getDisplays()) {
        if (all || scales.empty())
            scales.push_back(display.pixelScale);
    }
    return scales;
}
