/*
 * Answers the engine's questions about scaling with constants, and after a change rebuilds and
 * redraws the stacks.
 */
#include "platform/desktop/pixel_scaling.h"

#include "engine/objects/stack/screen_updates.h"
#include "engine/objects/stack/stack_list.h"

namespace {

constexpr float kDesktopScale = 1;

} // namespace

void VxDesktopPixelScaleInitialize() {}

bool VxDesktopGetUsePixelScalingDefault()
{
    return true;
}

bool VxDesktopCanChangePixelScaling()
{
    return true;
}

bool VxDesktopCanSetPixelScale()
{
    return false;
}

float VxDesktopGetPixelScale()
{
    return kDesktopScale;
}

float VxDesktopGetDeviceScale()
{
    return kDesktopScale;
}

void VxDesktopPixelScaleChanged()
{
    // Rebuilding comes first, so that the redraw reaches the new windows.
    Vxstacks.rebuildAllWindows();
    VxRedrawDirtyAllStacks();
}
