// The blend modes as functions of premultiplied pixels.

#pragma once

#include <cstddef>

#include "graphics/paint.h"

// Blends `count` source pixels into the destination. Coverage mixes each result with what was there; null is full
// coverage.
using VxGBlendSpanProc = void (*)(uint32_t* destination, const uint32_t* source, const uint8_t* coverage, size_t count);

VxGBlendSpanProc VxGBlendModeGetSpanProc(VxGBlendMode mode);
uint32_t VxGBlendPixel(VxGBlendMode mode, uint32_t destination, uint32_t source);
bool VxGBlendModeDrawsAsSourceOver(VxGBlendMode mode);

// Source over with one source pixel throughout.
void VxGBlendColorOver(uint32_t* destination, uint32_t source, const uint8_t* coverage, size_t count);
