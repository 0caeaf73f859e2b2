#include "engine/media/named_effects.h"

#include "engine/kernel/settings/media.h"
#include "engine/media/visual_effects.h"

#include <optional>

namespace {

using namespace VxVisualEffectCode;

// The effects offered by name, each with the code that stands for it.
struct VxNamedEffect {
    std::string_view name;
    std::string_view code;
};
constexpr VxNamedEffect kNamedEffects[] = {
    {"Cross Fade", "dslv"},
};

// What an SMPTE pattern number draws.
enum class Pattern { Horizontal = 1, Vertical = 2, Box = 101 };

std::optional<VxNamedEffectPlan> planFor(std::string_view code, uint16_t direction)
{
    const auto pattern = [](Pattern kind, bool exchanged) {
        switch (kind) {
        case Pattern::Horizontal: return VxNamedEffectPlan{Wipe, Right, exchanged};
        case Pattern::Vertical: return VxNamedEffectPlan{Wipe, Down, exchanged};
        default: return VxNamedEffectPlan{Iris, Open, exchanged};
        }
    };
    if (code == "dslv")
        return VxNamedEffectPlan{Dissolve, None, false};
    if (code == "smpt") {
        switch (direction) {
        case Close: return pattern(Pattern::Box, true);
        case Open: return pattern(Pattern::Box, false);
        case Down: return pattern(Pattern::Vertical, false);
        case Left: return pattern(Pattern::Horizontal, true);
        case Up: return pattern(Pattern::Vertical, true);
        default: return pattern(Pattern::Horizontal, false);
        }
    }
    if (code == "smp2")
        return pattern(Pattern::Box, direction == Close);
    return std::nullopt;
}

std::optional<VxNamedEffectPlan> current;

} // namespace

bool VxNamedEffectBegin(std::string_view name, uint16_t direction)
{
    current.reset();
    if (Vxdontuseqteffects)
        return false;
    // A name from the list, else a four-character name is the code itself.
    std::string_view code = name.size() == 4 ? name : std::string_view{};
    for (const VxNamedEffect& effect : kNamedEffects)
        if (effect.name == name)
            code = effect.code;
    current = planFor(code, direction);
    return current.has_value();
}

void VxNamedEffectEnd()
{
    current.reset();
}

const VxNamedEffectPlan* VxNamedEffectCurrent()
{
    return current ? &*current : nullptr;
}
