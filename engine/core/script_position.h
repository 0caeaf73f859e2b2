// Where in a script a thing was found: what the reader records of each node, and what an error names.

#pragma once

#include <cstdint>

struct VxScriptPosition {
    uint32_t line = 0;
    uint32_t column = 0;
};
