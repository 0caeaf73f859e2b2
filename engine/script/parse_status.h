// What the reader and the syntax nodes answer while parsing.

#pragma once

#include <cstdint>

#include "engine/core/script_position.h"

enum class VxParseStatus : uint8_t {
    Error = 0, // The parse error list says why.
    Normal = 1,
    EndOfLine = 2,
    EndOfText = 3,
    NoMatch = 4,
    OperandRead = 5, // Only from an operator: it needs no further operand.
};
