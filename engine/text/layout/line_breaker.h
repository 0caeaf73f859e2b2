// Finds where the text between two tab stops has to leave a line.
//
// The text is measured in units that end at an opportunity to break, and it is the sum of their widths that has to
// fit. White space at a break stays on the earlier line, and a unit that is wider than a whole line stays whole.

#pragma once

#include "engine/text/layout/text_layout.h"

struct VxLineBreak {
    enum class Kind : uint8_t {
        None,          // The whole segment stays on the line.
        BeforeSegment, // The whole segment goes to the next.
        Optional,      // The line ends at the index.
        Forced,        // The same, but a next line begins even at the end of the text.
    };

    Kind kind = Kind::None;
    size_t piece = 0; // Holds the last character of the line.
    uint32_t index = 0;
    bool measured = false; // The whole segment stays, and the width of each of its pieces is set.
};

// `known` holds the widths of runs of the paragraph's text that were measured before, and takes those measured here.
VxLineBreak VxFindLineBreak(const VxParagraph& paragraph, std::span<VxTextPiece> segment, float room, bool followsTab,
                            VxRunWidths& known);
