// The numbered choices of a drawing state. The numbers are seen by modules, so they are fixed.

#pragma once

#include <cstdint>

// 0xAARRGGBB, not premultiplied.
using VxGColor = uint32_t;

// Clamps each component to 0..1 and truncates: 0.5 gives 127.
VxGColor VxGColorMakeRGBA(float red, float green, float blue, float alpha);

enum class VxGFillRule : uint32_t { NonZero = 0, EvenOdd = 1 };
enum class VxGPaintStyle : uint32_t { Plain = 0, Stippled = 1 };
enum class VxGJoinStyle : uint32_t { Bevel = 0, Round = 1, Miter = 2 };
enum class VxGCapStyle : uint32_t { Butt = 0, Round = 1, Square = 2 };
enum class VxGImageFilter : uint32_t { None = 0, Low = 1, Medium = 2, High = 3 };

enum class VxGGradientFunction : uint32_t {
    Linear = 0,
    Radial = 1,
    Conical = 2,
    Diamond = 3,
    Spiral = 4,
    XY = 5,
    SqrtXY = 6,
};

// Copy, PlusDarker, Hue to Luminosity and any number out of range draw as SourceOver. The legacy modes carry the
// engine's old inks: they combine the colours of source and destination where both are present.
enum class VxGBlendMode : int32_t {
    Clear = 0,
    Copy = 1,
    SourceOver = 2,
    SourceIn = 3,
    SourceOut = 4,
    SourceAtop = 5,
    DestinationOver = 6,
    DestinationIn = 7,
    DestinationOut = 8,
    DestinationAtop = 9,
    Xor = 10,
    PlusDarker = 11,
    PlusLighter = 12,
    Multiply = 13,
    Screen = 14,
    Overlay = 15,
    Darken = 16,
    Lighten = 17,
    ColorDodge = 18,
    ColorBurn = 19,
    SoftLight = 20,
    HardLight = 21,
    Difference = 22,
    Exclusion = 23,
    Hue = 24,
    Saturation = 25,
    Color = 26,
    Luminosity = 27,
    LegacyClear = 28,
    LegacySrcAnd = 29,
    LegacySrcAndReverse = 30,
    LegacySrcCopy = 31,
    LegacyNotSrcAnd = 32,
    LegacyNoop = 33,
    LegacySrcXor = 34,
    LegacySrcOr = 35,
    LegacyNotSrcAndReverse = 36,
    LegacyNotSrcXor = 37,
    LegacyReverse = 38,
    LegacySrcOrReverse = 39,
    LegacyNotSrcCopy = 40,
    LegacyNotSrcOr = 41,
    LegacyNotSrcOrReverse = 42,
    LegacySet = 43,
    LegacyBlend = 44,
    LegacyAddPin = 45,
    LegacyAddOver = 46,
    LegacySubPin = 47,
    LegacyTransparent = 48,
    LegacyAddMax = 49,
    LegacySubOver = 50,
    LegacyAdMin = 51,
    LegacyBlendSrc = 52,
    LegacyBlendDst = 53,
};

constexpr int32_t kVxGBlendModeCount = 54;
