// A line of text that is not laid out as a field's is, such as a button's label, in the order that it is read on the
// screen: cut into runs of one embedding level, each drawn in its own direction, the runs placed as the bidirectional
// algorithm orders them. Text that holds nothing to be read right to left is one run.

#pragma once

#include "foundation/value.h"

#include <vector>

class VxDrawingContext;
class VxFont;

struct VxVisualRun {
    VxRange range;
    bool rightToLeft = false;
};

// From the left of the line; empty when the text is empty.
std::vector<VxVisualRun> VxTextVisualRuns(VxStringRef text);

// Draws the line from x, in visual order, as drawText draws text that reads left to right.
void VxDrawTextInVisualOrder(VxDrawingContext& context, float x, int16_t y, VxStringRef text, const VxFont* font);
