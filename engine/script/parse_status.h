// What the reader and the syntax nodes answer while parsing, and where in a script a thing was found.

#pragma once

#include <cstdint>

enum class VxParseStatus : uint8_t {
    Error = 0, // The parse error list says why.
    Normal = 1,
    EndOfLine = 2,
    EndOfText = 3,
    NoMatch = 4,
    OperandRead = 5, // Only from an operator: it needs no further operand.
};

struct VxScriptPosition {
    uint32_t line = 0;
    uint32_t column = 0;
};
