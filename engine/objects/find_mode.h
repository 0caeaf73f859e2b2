// What the text of a "find" has to match.

#pragma once

#include <cstdint>

enum class VxFindMode : uint16_t { Normal = 1, Whole = 2, Words = 3, Characters = 4, String = 5 };
