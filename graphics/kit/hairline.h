// Lines of single pixels with hard edges.

#pragma once

#include "graphics/kit/mask.h"
#include "graphics/kit/pen.h"
#include "graphics/kit/polylines.h"

// Each line lights pixels from the one that holds its start up to, but not including, the one that holds its end. A
// polyline that never leaves its first pixel lights that one. `dashes` may be null.
void VxGDrawHairline(const VxGPolyline& polyline, const VxGDashes* dashes, VxGMask& mask);
