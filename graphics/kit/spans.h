// The spans that nearly all drawing comes down to, worked on four pixels at a time. Null coverage is full coverage.

#pragma once

#include <cstddef>
#include <cstdint>

void VxGBlendSpanOver(uint32_t* destination, const uint32_t* source, const uint8_t* coverage, size_t count);
// Copies with alpha 255. The two may be the same.
void VxGCopySpanOpaque(uint32_t* destination, const uint32_t* source, size_t count);
// Multiplies all four channels by factor / 255. The two may be the same.
void VxGScaleSpan(uint32_t* destination, const uint32_t* source, uint32_t factor, size_t count);
