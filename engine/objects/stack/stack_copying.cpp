// What a copy of a stack takes along: its controls, cards and clips.

#include "engine/media/audio_clip.h"
#include "engine/media/video_clip.h"
#include "engine/objects/card.h"
#include "engine/objects/stack/stack.h"

// Everything keeps its id, so the cards' references and the controls' per-card data still fit.
void VxStack::copyContents(const VxStack& source)
{
    for (const VxControl& control : source.m_controls)
        appendControl(control.cloneWithIds());
    for (const VxCard& card : source.m_cards) {
        auto copy = std::make_unique<VxCard>(card);
        copy->setId(card.getId());
        appendCard(std::move(copy));
    }
    const auto copyClip = [&](const VxObject& clip) -> std::unique_ptr<VxObject> {
        if (clip.getType() == VxObjectType::AudioClip)
            return std::make_unique<VxAudioClip>(static_cast<const VxAudioClip&>(clip));
        return std::make_unique<VxVideoClip>(static_cast<const VxVideoClip&>(clip));
    };
    for (const auto* clips : {&source.m_audioClips, &source.m_videoClips}) {
        for (const VxObject& clip : *clips) {
            std::unique_ptr<VxObject> copy = copyClip(clip);
            copy->setId(clip.getId());
            copy->setOwner(this);
            getClips(clip.getType()).append(std::move(copy));
        }
    }
}
