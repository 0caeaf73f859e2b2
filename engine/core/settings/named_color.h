// A colour together with the name by which a script gave it.

#pragma once

#include "engine/core/util/color.h"
#include "foundation/value.h"

struct VxNamedColor {
    VxColor color;
    VxOwnedString name; // Absent when the colour was given by its components.
};
