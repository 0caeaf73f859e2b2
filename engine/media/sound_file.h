// The sound files that an audio clip takes in (Sun .snd, AIFF, WAV, or raw samples), and the .snd picture of a clip's
// samples that is played.

#pragma once

#include <cstdint>
#include <span>
#include <vector>

enum class VxAudioClipSampleFormat : uint16_t {
    Linear = 0, // Signed, big-endian.
    MuLaw = 1,  // 8 bits.
    Wave = 2,   // 8-bit unsigned, or little-endian.
};

struct VxSoundSamples {
    std::vector<uint8_t> bytes; // Without any file header.
    VxAudioClipSampleFormat format = VxAudioClipSampleFormat::Linear;
    uint16_t channels = 1;
    uint16_t sampleSize = 1; // Bytes for one channel.
    uint16_t rate = 8000;    // Samples a second; higher rates keep their low 16 bits.
};

// Takes the whole file. What a header does not say keeps the value it had. False for an empty file or a malformed
// header or chunk list, which leaves the samples as they were.
[[nodiscard]] bool VxSoundFileRead(std::span<const uint8_t> file, VxSoundSamples& sound);

// Turns WAV-style samples into signed big-endian ones, in place.
void VxSoundSamplesMakeLinear(VxSoundSamples& sound);
// A Sun .snd file of the samples, made linear first when they are WAV-style.
std::vector<uint8_t> VxSoundImageCreate(VxSoundSamples& sound);
// Seconds that the samples last; 0 when the header gives no rate, channels or size.
double VxSoundSamplesGetDuration(const VxSoundSamples& sound);
