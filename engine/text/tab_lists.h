// The text form of a list of tab stops, as scripts, styled-text arrays and HTML give it.

#pragma once

#include "foundation/value.h"

#include <cstdint>
#include <span>
#include <vector>

// Whether a list of tabs gives their positions or the distances between them.
enum class VxTabListForm : uint8_t { Stops, Widths };

// A failure leaves the stops as they were, and records no error.
[[nodiscard]] bool VxTextParseTabList(VxStringRef text, VxTabListForm form, std::vector<uint16_t>& stops);
VxOwnedString VxTextFormatTabList(std::span<const uint16_t> stops, VxTabListForm form);
