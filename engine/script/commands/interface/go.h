// What a "go" statement says. Its grammar is in go_parser.cpp, and what it does in go.cpp.

#pragma once

#include "engine/objects/stack/stack_types.h"
#include "engine/script/chunk.h"
#include "engine/script/script_reader.h"

#include <optional>

struct VxGoDestination {
    // An object by its ordinal, its id, or its name or number.
    struct Step {
        VxChunkType kind = VxChunkType::None;
        VxExpressionPtr value;

        explicit operator bool() const { return kind != VxChunkType::None; }
    };

    std::optional<VxGoWord> word; // "back", "home" and so on.
    VxExpressionPtr count;
    std::unique_ptr<VxChunk> widget;

    std::vector<Step> stacks; // Outermost first.
    Step background;
    Step card;
    bool saysCard = false;
    bool marked = false;

    VxStackMode mode = VxStackMode::Default;
    VxExpressionPtr window;
    bool inThisWindow = false;
    bool visible = true;
};

VxParseStatus VxGoParse(VxScriptReader& reader, VxGoDestination& destination);
