// What undoing an edit of a field's text needs: the text that went, or where the new text lies.

#pragma once

#include "engine/text/paragraph_list.h"

#include <cstdint>
#include <memory>

struct VxFieldUndoStep {
    enum class Kind : uint8_t {
        Deletion = 4,    // The paragraphs went from start.
        Restoration = 5, // A deletion that was undone: the paragraphs are at start again.
        Typing = 6,      // Length units stand at start, in place of the paragraphs.
        Move = 7,        // Length units stand at start, which stood at from before.
    };

    Kind kind = Kind::Typing;
    uint32_t start = 0;
    uint32_t length = 0;
    uint32_t from = 0;
    std::unique_ptr<VxParagraphList> paragraphs;
};
