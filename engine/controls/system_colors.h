// The ramp with which the engine shades controls in the "Macintosh" look.

#pragma once

#include "engine/core/util/color.h"

// A dark grey, five blues from light to dark, and a light grey.
inline constexpr VxColor Vxsystemcolors[] = {
    VxColorFromPixel(0x707070), VxColorFromPixel(0xCCCCFF), VxColorFromPixel(0x9999FF), VxColorFromPixel(0x6666CC),
    VxColorFromPixel(0x333399), VxColorFromPixel(0x000055), VxColorFromPixel(0xE8E8E8),
};
