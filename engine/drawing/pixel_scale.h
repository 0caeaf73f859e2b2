// How many device pixels there are to an engine unit, before a display's own scale is counted.

#pragma once

#include <vector>

float VxPixelScaleGet();
// Does nothing while pixel scaling is off.
void VxPixelScaleSet(float scale);
bool VxPixelScaleGetUsePixelScaling();
// A change puts the scale back to 1.
void VxPixelScaleSetUsePixelScaling(bool use);

// The scales of all displays, or of the first alone.
std::vector<double> VxPixelScaleListScreenScales(bool all);
