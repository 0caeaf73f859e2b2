// The commands and control structures, as engine/core/vocabulary/commands.def declares them. Synonyms share an id.

#pragma once

#include <algorithm>
#include <cstdint>

enum class VxStatementId : uint16_t {
#define VX_COMMAND(name, id, ...) name = id,
#include "engine/core/vocabulary/commands.def"
#undef VX_COMMAND
};

constexpr uint16_t kVxStatementIdLimit = 1 + std::max({
#define VX_COMMAND(name, id, ...) uint16_t{id},
#include "engine/core/vocabulary/commands.def"
#undef VX_COMMAND
                                             });
