// The errors of the canvas module.

#pragma once

#include "foundation/error.h"

// Each value is the index of a row of kErrorTypes in errors.cpp, so a new error goes at the same
// place in both. RectangleListFormat is row 0.
enum class VxCanvasError : uint8_t {
    RectangleListFormat,
    PointListFormat,
    ColorListFormat,
    ScaleListFormat,
    TranslationListFormat,
    SkewListFormat,
    RadiiListFormat,
    ImageSizeListFormat,
    TransformMatrixListFormat,
    TransformDecompose,
    ImageRepReferenced,
    ImageRepData,
    ImageRepPixels,
    ImageRepGetGeometry,
    ImageRepLock,
    GradientInvalidRamp,
    GradientStopRange,
    GradientStopOrder,
    GradientType,
    // The effect errors have placeholders in their messages and need details when thrown.
    EffectInvalidProperty,
    EffectPropertyNotAvailable,
    EffectPropertyInvalidValue,
    PathPointListFormat,
    SVGPathParse,
};

// Always false.
bool VxCanvasThrow(VxCanvasError error, VxErrorDetails details = {});
