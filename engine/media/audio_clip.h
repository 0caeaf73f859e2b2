// A sound kept in a stack: the samples of an imported sound file and the few numbers it takes to play them.
//
// One sound plays at a time. A clip that the play command made from a file or a URL is disposable: it goes when its
// sound has ended. The end is told to the card that was current when the sound started, with "playStopped".

#pragma once

#include "engine/media/sound_file.h"
#include "engine/objects/object.h"

#include <memory>
#include <span>
#include <string>

class VxPlatformSound;
class VxStack;

namespace VxAudioClipFlags {
constexpr uint32_t HasLoudness = 0x4000;         // The loudness is not 100, and is saved.
constexpr uint32_t ExternalDestination = 0x8000; // Plays through the external destination.
} // namespace VxAudioClipFlags

enum class VxPlayDestination : uint8_t { External = 0, Internal = 1 };

class VxAudioClip final : public VxObject {
public:
    VxAudioClip();
    // Not disposable, and silent.
    VxAudioClip(const VxAudioClip& source);
    ~VxAudioClip() override;

    const VxPropertyTable& getPropertyTable() const override;
    VxIOStatus save(VxFileHandle& file, uint32_t part, bool forceExtended, uint32_t version) override;
    VxIOStatus load(VxFileHandle& file, uint32_t version) override;
    VxIOStatus saveExtendedData(VxObjectOutputStream& stream, uint32_t part, uint32_t version) override;
    VxIOStatus loadExtendedData(VxObjectInputStream& stream, uint32_t version, uint32_t length) override;
    void timer(VxNameRef message, VxArguments arguments) override;
    bool deleteObject() override;
    void paste() override;

    // A Sun .snd, AIFF or WAV file, or else raw samples. The clip is named after the file.
    [[nodiscard]] bool import(const std::string& path, std::span<const uint8_t> file);
    // Starts the sound, or looks how it goes: true while it plays.
    bool play();
    void stop();
    bool isDisposable() const { return m_disposable; }
    void setDisposable(bool disposable) { m_disposable = disposable; }
    const VxSoundSamples& getSamples() const { return m_sound; }
    void setSamples(VxSoundSamples samples) { m_sound = std::move(samples); }
    uint16_t getLoudness() const;

    // Properties

    uint32_t GetSize() const { return static_cast<uint32_t>(m_sound.bytes.size()); }
    VxPlayDestination GetPlayDestination() const;
    void SetPlayDestination(VxPlayDestination destination);
    int16_t GetPlayLoudness() const { return static_cast<int16_t>(getLoudness()); }
    void SetPlayLoudness(int16_t loudness);

private:
    void finishSound();

    friend void VxAudioClipReadSystemLoudness(VxAudioClip& clip);

    VxSoundSamples m_sound;
    // The template's loudness is the system's, which is read only when the loudness is first asked for.
    mutable uint16_t m_loudness = 100;
    mutable bool m_loudnessFollowsSystem = false;
    bool m_disposable = false;
};

// What plays; the engine's names of the parts are references into it.
struct VxSoundState {
    // The clip whose sound plays, and the stack that was the default one when it started.
    VxAudioClip* playingClip = nullptr;
    VxObjectHandle clipStack;
    // Whether the next sound loops.
    bool looping = false;
    // Set at start-up, once the template audio clip takes its loudness from the system volume.
    bool ready = false;
    std::unique_ptr<VxAudioClip> templateClip;
};

extern VxSoundState Vxsound;

inline constexpr VxAudioClip*& Vxplayingaudioclip = Vxsound.playingClip;
inline constexpr VxObjectHandle& Vxaudioclipstack = Vxsound.clipStack;
inline constexpr bool& Vxaudiolooping = Vxsound.looping;
inline constexpr bool& Vxsoundready = Vxsound.ready;
inline constexpr std::unique_ptr<VxAudioClip>& Vxtemplateaudioclip = Vxsound.templateClip;

// Makes the clip the one that plays and starts it; a disposable clip is owned until its sound ends. False when a
// disposable clip cannot be kept.
void VxAudioClipStartPlaying(VxAudioClip& clip, bool looping, std::unique_ptr<VxAudioClip> disposable = nullptr);
// The sound of a visual effect: an audio clip of the stack, or else a sound file, which plays once. Nothing plays when
// neither is there.
void VxAudioClipPlayNamed(VxStack& stack, VxStringRef sound);
// Stops the sound that plays: "playStopped" goes to the card that started it, and a disposable clip goes.
void VxSoundStopPlayback();
bool VxAudioClipIsPlaying();
// At start-up, on the template: the clip's loudness becomes the system's, read when it is first asked for.
void VxAudioClipReadSystemLoudness(VxAudioClip& clip);
bool VxAudioClipIsInitialised();
// The system output volume, from 0 to 100.
uint16_t VxAudioClipGetSystemLoudness();
void VxAudioClipSetSystemLoudness(uint16_t loudness);
