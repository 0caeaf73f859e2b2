// What the rest of the engine tells the paint tools.

#pragma once

#include "engine/core/tool_id.h"
#include "engine/images/image_state.h"

class VxImage;

// The dropper, which only reads pixels, is not one of these.
bool VxToolPaints(VxTool tool);

// Before another tool becomes the current one: ends an open polygon and, but for the select tool, the selection.
void VxPaintToolChanged(VxTool tool);

// Gives the brush, the eraser or the spray the shape of the image's visible pixels, and a cursor to match.
void VxPaintSetBrushImage(VxImage& image, VxTool tool);
