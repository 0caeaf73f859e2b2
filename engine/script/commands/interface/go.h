// What a "go" statement says. Its grammar is in go_parser.cpp, and what it does in go.cpp.

#pragma once

#include "engine/exec/interface/navigation/go_destination.h"
#include "engine/objects/stack/stack_types.h"
#include "engine/script/chunk.h"
#include "engine/script/script_reader.h"

#include <optional>

// The card that the statement names, and the rest of what it says.
struct VxGoDestination : VxCardDestination {
    VxExpressionPtr count;
    std::unique_ptr<VxChunk> widget;

    VxStackMode mode = VxStackMode::Default;
    VxExpressionPtr window;
    bool inThisWindow = false;
    bool visible = true;
};

VxParseStatus VxGoParse(VxScriptReader& reader, VxGoDestination& destination);
