// Outlines as text, in the path language of SVG.

#pragma once

#include <string>

#include "graphics/handles.h"

// Adds to a mutable path. The text ends at its first null character. A mistake is thrown with its position.
[[nodiscard]] bool VxCanvasPathParseInstructions(const std::string& text, VxGPathRef path);

// Absolute, and with the letters M, L, C, Q and Z only.
std::string VxCanvasPathFormatInstructions(VxGPathRef path);
