// Fonts as the canvas uses them.

#pragma once

#include "modules/canvas/values.h"

// From the ascent to the descent, with the start of the baseline at the origin.
VxGRectangle VxCanvasFontMeasureLayoutBounds(const VxFont* font, VxStringRef text);
