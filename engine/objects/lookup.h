// What the lookups of cards, controls, backgrounds and clips have in common.

#pragma once

#include "engine/core/object_type.h"
#include "foundation/value.h"

#include <cstdint>
#include <functional>
#include <optional>

class VxObject;

// A name that spells a number from 1 to 65535 means the object at that position.
std::optional<uint32_t> VxLookupNameAsNumber(VxNameRef name);

// The position, from 1, that first to tenth, last, middle or any stands for; 0 when there is none. Counting can be
// slow, so it is asked for only when needed.
uint32_t VxLookupOrdinalAsNumber(VxChunkType ordinal, const std::function<uint32_t()>& count);

// The reference is the object's name, or its type followed by its name in quotes.
bool VxLookupNameMatches(VxNameRef reference, const VxObject& object);
