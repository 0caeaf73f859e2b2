// How the typed language numbers the units of a value: from 1 at the start, and from -1 at the end. Each of these
// throws when the index is out of range.

#pragma once

#include "foundation/value.h"

// A range whose last lies two or more places before its first is empty; one place before is an error.
[[nodiscard]] bool VxModuleResolveRange(uint32_t count, int32_t first, int32_t last, VxRange& range);

// The offset of an existing unit.
[[nodiscard]] bool VxModuleResolveIndex(uint32_t count, int32_t index, uint32_t& offset);

// The gap next to a unit. "After 0" is the start, and "before count + 1" the end.
[[nodiscard]] bool VxModuleResolveAfter(uint32_t count, int32_t index, uint32_t& offset);
[[nodiscard]] bool VxModuleResolveBefore(uint32_t count, int32_t index, uint32_t& offset);
