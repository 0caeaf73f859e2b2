// Geometry as lists of numbers. A reader that is given any other list throws its own error.

#pragma once

#include <initializer_list>
#include <optional>
#include <vector>

#include "modules/canvas/values.h"

// Left, top, right and bottom.
std::optional<VxGRectangle> VxCanvasRectangleFromList(VxProperListRef list);
std::optional<VxGPoint> VxCanvasPointFromList(VxProperListRef list);
// The alpha may be left out.
std::optional<VxCanvasColor> VxCanvasColorFromList(VxProperListRef list);
// One number serves both axes.
std::optional<VxGPoint> VxCanvasScaleFromList(VxProperListRef list);
std::optional<VxGPoint> VxCanvasSkewFromList(VxProperListRef list);
std::optional<VxGPoint> VxCanvasTranslationFromList(VxProperListRef list);
std::optional<VxGSize> VxCanvasRadiiFromList(VxProperListRef list);
std::optional<VxGAffineTransform> VxCanvasMatrixFromList(VxProperListRef list);

// Throws nothing.
std::optional<std::vector<float>> VxCanvasListToFloatArray(VxProperListRef list);

void VxCanvasRealsToList(std::initializer_list<double> reals, VxProperListRef& list);
