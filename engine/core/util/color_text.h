// The written forms of colours, and the engine's fixed palette.

#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/util/color.h"
#include "foundation/value.h"

// Three numbers, one number of the classic colour table, "#" and hexadecimal digits, or a name.
[[nodiscard]] bool VxColorParse(VxStringRef text, VxColor& color);
// The same; `name` receives the text when it is one of the last two forms, and is emptied otherwise.
[[nodiscard]] bool VxColorParseWithName(VxStringRef text, VxColor& color, VxOwnedString& name);
// Only the "#" forms and the names, in native characters. Case and white space in a name do not matter.
[[nodiscard]] bool VxColorLookup(std::string_view text, VxColor& color);

// One name a line.
VxOwnedString VxColorListNames();

// The palette has 256 entries; beyond them is black.
VxColor VxColorGetPaletteEntry(uint32_t index);
