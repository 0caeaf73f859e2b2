// The built-in functions, declared by the rows of engine/core/vocabulary/functions.def. Synonyms share an id. The
// template objects are among them, but only chunks read those.

#pragma once

#include <cstdint>

enum class VxFunctionId : uint16_t {
    None = 0,
#define VX_FUNCTION(Name, id, ...) Name = id,
#include "engine/core/vocabulary/functions.def"
};

// Where a function's row is; see the rows.
enum class VxFunctionHome : uint8_t {
#define VX_FUNCTION_HOME(Name, file) Name,
#include "engine/core/vocabulary/functions.def"
};

constexpr VxFunctionHome VxFunctionHomeOf(VxFunctionId id)
{
    // clang-format off
    // NOLINTBEGIN(bugprone-branch-clone): one case per row, and rows of one kind stand together.
    switch (id) {
    case VxFunctionId::None: return VxFunctionHome::None;
#define VX_FUNCTION(Name, id, home, ...) case VxFunctionId::Name: return VxFunctionHome::home;
#include "engine/core/vocabulary/functions.def"
    }
    // NOLINTEND(bugprone-branch-clone)
    // clang-format on
    return VxFunctionHome::None;
}

// The rows stand in the order of their ids, each id once.
static_assert([] {
    uint32_t last = 0;
    bool inOrder = true;
#define VX_FUNCTION(Name, id, ...) inOrder = inOrder && id > last, last = id;
#include "engine/core/vocabulary/functions.def"
    return inOrder;
}());

// One more than the last id.
constexpr uint16_t kVxFunctionIdLimit = [] {
    uint16_t limit = 0;
#define VX_FUNCTION(Name, id, ...) limit = static_cast<uint16_t>(id + 1);
#include "engine/core/vocabulary/functions.def"
    return limit;
}();
