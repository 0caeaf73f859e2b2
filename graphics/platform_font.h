// The fonts of the system and of font files. Names and paths are UTF-8, sizes are pixels, and nothing depends on a
// display or on the desktop's settings.
//
// Creating a font only notes what was asked for. The font system, which is slow to start, is loaded when something is
// first measured, described, listed or drawn. A font stays usable when font files come and go: it finds its face again.

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "graphics/handles.h"

// Ascent and descent are both positive.
struct VxGFontMetrics {
    float ascent = 0, descent = 0, leading = 0, xHeight = 0;
};

// The face that a font turned out to be.
struct VxGFontDescription {
    std::string fullName, family;
    bool isBold = false, isItalic = false, isFixedPitch = false;
};

// The name is a full name ("DejaVu Sans Bold"), a PostScript name, a family or an alias such as "sans-serif", in any
// case. An unknown name gives the system's nearest match. Bold and italic are added to what the name says where the
// family has such a face: both, or else bold, or else italic.
VxGOwnedPlatformFont VxGPlatformFontCreate(std::string_view name, float size, bool bold, bool italic);

float VxGPlatformFontGetSize(VxGPlatformFontRef font);
// Both are empty on a system without fonts.
VxGFontMetrics VxGPlatformFontGetMetrics(VxGPlatformFontRef font);
VxGFontDescription VxGPlatformFontGetDescription(VxGPlatformFontRef font);
// The file that holds the face the font turned out to be, and the face's index in it, for a printer that embeds fonts.
// False on a system without fonts.
[[nodiscard]] bool VxGPlatformFontGetFile(VxGPlatformFontRef font, std::string& path, int& index);

// The full name of every face, sorted.
std::vector<std::string> VxGPlatformFontListNames();

// Both concern this process only, and empty the cache of widths. Adding fails for a file without fonts, and removing
// for a path that was not added.
[[nodiscard]] bool VxGPlatformFontAddFile(const std::string& path);
[[nodiscard]] bool VxGPlatformFontRemoveFile(const std::string& path);
