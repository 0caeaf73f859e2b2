// Reading one pixel of the screen, for the dropper and the mouseColor.

#pragma once

#include "engine/core/util/color.h"
#include "engine/core/util/geometry.h"

#include <optional>

class VxPlatformWindow;

// The point is relative to the window, or without one to the screen. Absent where the screen cannot be read.
std::optional<VxColor> VxScreenPickColorAtPoint(VxPlatformWindow* window, VxPoint point);

// Makes that colour the pen's, or with the Command key the brush's.
void VxScreenPickPaintColorAtPoint(VxPlatformWindow* window, VxPoint point);
