// Embedding levels for mixed left-to-right and right-to-left text. This is a reduced form of the
// Unicode Bidirectional Algorithm: brackets are not paired, level runs are not joined across
// isolates, and the line-level rules are left to the layout.
#pragma once

#include "foundation/value.h"

#include <cstdint>
#include <vector>

// The first two are also the paragraph's level.
enum class VxBidiDirection : int8_t { LeftToRight = 0, RightToLeft = 1, FirstStrong = -1 };

// One level for each code unit of the paragraph; odd levels run right to left.
[[nodiscard]] bool VxBidiResolveLevels(VxStringRef paragraph, VxBidiDirection direction, std::vector<uint8_t>& levels);

// Looks at the first strong character from `start` on that is not inside an isolate.
bool VxBidiFirstStrongIsRightToLeft(VxStringRef text, uint32_t start);
