// The elements of which the theme builds controls, drawn straight into the graphics library.

#pragma once

#include "graphics/handles.h"

#include <cstdint>

struct VxThemeDrawInfo;

// False for a type of element that the theme does not have.
// TODO(#6): draw the elements.
inline bool VxThemeDrawElement(VxGContextRef, int32_t /* type */, const VxThemeDrawInfo&)
{
    return false;
}
