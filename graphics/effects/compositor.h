// What a layer with effects must hold, and how it is drawn. Boxes are in the pixels of the layer below, and the
// transform maps the effects' sizes and offsets to them.

#pragma once

#include "graphics/effects.h"
#include "graphics/kit/bitmap.h"
#include "graphics/kit/clip.h"

// The part of the shape that is within the clip or can cast an effect into it. Takes from the budget the pixels that
// the effects' blurs will make, and leaves out of `effects` each that it cannot pay for or that is too large to blur.
VxGBox VxGEffectsGetLayerArea(VxGBitmapEffects& effects, const VxGAffineTransform& transform, const VxGBox& shape,
                              const VxGBox& clip, int64_t& blurBudget);

// Draws the outer effects, the layer, and the inner effects. One for which there is no memory is left out.
void VxGCompositeEffects(const VxGBitmap& target, const VxGClip& clip, const VxGBitmap& layer, const VxGBox& area,
                         const VxGBitmapEffects& effects, const VxGAffineTransform& transform);
