// From an effect value to the graphics library's effects of a layer.

#pragma once

#include "graphics/effects.h"
#include "modules/canvas/values.h"

// An unknown type gives no effect.
VxGBitmapEffects VxCanvasEffectToBitmapEffects(const VxCanvasEffect& effect);
