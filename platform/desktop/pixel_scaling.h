// What the desktop says about pixel scaling. Its screens draw at their own density, so the engine's scale is
// always 1 here: scaling can be switched, but the scale itself cannot be set.

#pragma once

void VxDesktopPixelScaleInitialize();
bool VxDesktopGetUsePixelScalingDefault();
bool VxDesktopCanChangePixelScaling();
bool VxDesktopCanSetPixelScale();
float VxDesktopGetPixelScale();
float VxDesktopGetDeviceScale();
// Every open stack makes its window and view anew at the new scale.
void VxDesktopPixelScaleChanged();
