// Inks: the ways in which an object's pixels meet what lies below them. Stack files hold the numbers.

#pragma once

#include "graphics/paint.h"

#include <array>
#include <cstddef>
#include <cstdint>

struct VxExecEnumTypeInfo;

enum class VxInkMode : uint8_t {
    Clear = 0,
    SrcAnd = 1,
    SrcAndReverse = 2,
    SrcCopy = 3,
    NotSrcAnd = 4,
    Noop = 5,
    SrcXor = 6,
    SrcOr = 7,
    NotSrcAndReverse = 8,
    NotSrcXor = 9,
    Reverse = 10,
    SrcOrReverse = 11,
    NotSrcCopy = 12,
    NotSrcOr = 13,
    NotSrcOrReverse = 14,
    Set = 15,
    SrcBic = 16,
    NotSrcBic = 17,
    Blend = 18,
    AddPin = 19,
    AddOver = 20,
    SubPin = 21,
    Transparent = 22,
    AddMax = 23,
    SubOver = 24,
    AdMin = 25,
    BlendClear = 26,
    BlendSrc = 27,
    BlendDst = 28,
    BlendSrcOver = 29,
    BlendDstOver = 30,
    BlendSrcIn = 31,
    BlendDstIn = 32,
    BlendSrcOut = 33,
    BlendDstOut = 34,
    BlendSrcAtop = 35,
    BlendDstAtop = 36,
    BlendXor = 37,
    BlendPlus = 38,
    BlendMultiply = 39,
    BlendScreen = 40,
    BlendOverlay = 41,
    BlendDarken = 42,
    BlendLighten = 43,
    BlendDodge = 44,
    BlendBurn = 45,
    BlendHardLight = 46,
    BlendSoftLight = 47,
    BlendDifference = 48,
    BlendExclusion = 49,
};

constexpr size_t kVxInkCount = 50;

// The names by which scripts know the inks.
extern const VxExecEnumTypeInfo kVxInkNamesType;

// A number beyond the last ink draws as source over.
VxGBlendMode VxInkGetBlendMode(VxInkMode ink);

// Combines a rectangle of premultiplied pixels into another, which counts as opaque. Strides are in bytes.
using VxInkCombiner = void (*)(void* destination, size_t destinationStride, const void* source, size_t sourceStride,
                               uint32_t width, uint32_t height, uint8_t opacity);

extern const std::array<VxInkCombiner, kVxInkCount> kVxInkCombiners;

// A VxInkCombiner for a source that is not premultiplied.
void VxInkCombineSourceOverUnpremultiplied(void* destination, size_t destinationStride, const void* source,
                                           size_t sourceStride, uint32_t width, uint32_t height, uint8_t opacity);
