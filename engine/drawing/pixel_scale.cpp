#include "engine/drawing/pixel_scale.h"

#include "engine/drawing/redraw.h"
#include "engine/objects/stack/stack_list.h"
#include "platform/screen_device.h"

namespace {

constexpr float kSystemScale = 1;

float pixelScale = kSystemScale;
bool usesPixelScaling = true;

void changeScale(float scale)
{
    pixelScale = scale;
    Vxstacks.rebuildAllWindows();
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
