// The border and the grid lines of a paragraph, which are drawn over its text.

#pragma once

#include "engine/text/text_types.h"

class VxDrawingContext;
class VxParagraph;

void VxParagraphDrawBorders(VxDrawingContext& context, VxParagraph& paragraph, VxTextPoint origin);
