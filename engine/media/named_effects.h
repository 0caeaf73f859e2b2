// Transitions chosen by name or by four-character code rather than by the words of the effect table. Each is drawn by
// one of the built-in transitions, perhaps with the pictures exchanged and time running backwards.

#pragma once

#include "foundation/value.h"

#include <cstdint>
#include <string_view>
#include <vector>

struct VxVisualEffect;

// The transition that a named effect plays, while it runs.
struct VxNamedEffectPlan {
    uint16_t type = 0;
    uint16_t direction = 0;
    bool exchanged = false; // The pictures change places and time runs from the end.
};

// False when no transition has that name or code; then nothing is begun.
[[nodiscard]] bool VxNamedEffectBegin(std::string_view name, uint16_t direction);
void VxNamedEffectEnd();
// The plan of the effect that has begun, or null.
const VxNamedEffectPlan* VxNamedEffectCurrent();

// The names that the effect chooser offers, sorted.
std::vector<std::string_view> VxNamedEffectNames();
// The text that stands for the effect of that name, which a visual effect takes as its name; false for no such name.
[[nodiscard]] bool VxNamedEffectDescribe(std::string_view name, VxOwnedString& description);
