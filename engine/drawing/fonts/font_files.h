// The font files that scripts have started using. Every change lays out and redraws all open stacks.

#pragma once

#include "foundation/value.h"

#include <vector>

// False when the file holds no font. A file that is in use already is left alone, unless `globally` differs.
[[nodiscard]] bool VxFontStartUsingFile(VxStringRef path, bool globally);
// True as well for a file that is not in use.
[[nodiscard]] bool VxFontStopUsingFile(VxStringRef path);
// The newest first.
std::vector<VxOwnedString> VxFontListFontFiles();
