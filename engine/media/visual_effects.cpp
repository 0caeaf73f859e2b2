#include "engine/media/visual_effects.h"

#include "foundation/string.h"

#include <utility>

constinit std::vector<VxVisualEffect> Vxeffectlist;

void VxInterfaceQueueVisualEffect(VxVisualEffect effect)
{
    if (effect.sound && VxStringIsEmpty(effect.sound))
        effect.sound.reset();
    Vxeffectlist.push_back(std::move(effect));
}

uint32_t VxVisualEffectDuration(const VxVisualEffect& effect, uint16_t rate)
{
    // "very" alone has no speed word after it, and plays as very slow.
    const uint16_t speed = effect.speed <= VxVisualEffectCode::Very ? VxVisualEffectCode::VerySlow : effect.speed;
    uint32_t duration = rate / static_cast<uint32_t>(speed - VxVisualEffectCode::Very);
    if (duration < 1)
        duration = 1;
    if (effect.type == VxVisualEffectCode::Dissolve)
        duration *= 2;
    return duration;
}
