// What the engine knows of an Encapsulated PostScript file: its text, and what its comments say. It is never run.

#pragma once

#include "engine/core/util/geometry.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct VxPostScript {
    static constexpr VxRectangle kLetterPage{0, 0, 612, 792};
    static constexpr size_t kMaxPages = UINT16_MAX;

    std::string text;                      // Without a binary header or a preview.
    VxRectangle boundingBox = kLetterPage; // In points, from the lower left corner.
    std::vector<uint32_t> pageOffsets;     // Of each page's comment in the text.
};

// None when the binary header points outside the file.
std::optional<VxPostScript> VxPostScriptParse(std::string_view file);
