// Pixels as modules get them.

#pragma once

#include "foundation/value.h"
#include "graphics/image.h"

// Packed rows, with the bytes of each pixel in the order alpha, red, green, blue.
void VxCanvasCopyPixels(const VxGRaster& raster, VxDataRef& pixels);
