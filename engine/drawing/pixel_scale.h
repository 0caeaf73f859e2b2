// How many device pixels there are to an engine unit, before a display's own scale is counted.

#pragma once

#include <vector>

// Reads the platform's setting and scale; answers whether pixel scaling is on.
bool VxPixelScaleInitialize();

float VxPixelScaleGet();
// Does nothing while pixel scaling is off.
void VxPixelScaleSet(float scale);
bool VxPixelScaleGetUsePixelScaling();
// A change takes the platform's scale when scaling comes on and 1 when it goes off; false when the platform
// refuses it.
bool VxPixelScaleSetUsePixelScaling(bool use);
// The scale against the platform's own device scale.
float VxPixelScaleGetRelative();

// The scales of all displays, or of the first alone.
std::vector<double> VxPixelScaleListScreenScales(bool all);
