/*
 * Keeps one scale and one switch for the whole program. Initialization reads the switch from the
 * platform, and the scale too when the switch is on; with the switch off, the scale is 1 and
 * requests to set it are ignored. Changes are stored before the platform is told, so code that
 * runs within that call reads the new values.
 */
#include "engine/drawing/pixel_scale.h"

#include "engine/core/defined_above/screen_device.h"
#include "platform/desktop/pixel_scaling.h"

namespace {

float pixelScale = 1;
bool usesPixelScaling = true;

float scaleFor(bool scaling)
{
    return scaling ? VxDesktopGetPixelScale() : 1;
}

} // namespace

bool VxPixelScaleInitialize()
{
    VxDesktopPixelScaleInitialize();
    usesPixelScaling = VxDesktopGetUsePixelScalingDefault();
    pixelScale = scaleFor(usesPixelScaling);
    return usesPixelScaling;
}

float VxPixelScaleGet()
{
    return pixelScale;
}

void VxPixelScaleSet(float scale)
{
    // A scale that cannot be compared (not a number) counts as a change.
    if (!usesPixelScaling || scale == pixelScale)
        return;
    pixelScale = scale;
    VxDesktopPixelScaleChanged();
}

bool VxPixelScaleGetUsePixelScaling()
{
    return usesPixelScaling;
}

bool VxPixelScaleSetUsePixelScaling(bool use)
{
    // Asking for the present state succeeds even where the platform permits no change.
    if (use == usesPixelScaling)
        return true;
    if (!VxDesktopCanChangePixelScaling())
        return false;
    usesPixelScaling = use;
    pixelScale = scaleFor(use);
    VxDesktopPixelScaleChanged();
    return true;
}

float VxPixelScaleGetRelative()
{
    return pixelScale / VxDesktopGetDeviceScale();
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
