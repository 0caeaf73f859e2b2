// Settings for playing and recording. Each is the global property of the same name.

#pragma once

#include "engine/core/owned_state.h"

#include <array>
#include <cstdint>

enum class VxRecordFormat : uint8_t { Aiff = 13, Wave = 14, Ulaw = 15, Movie = 16 };

// One object holds them all; the engine's names of the single settings are references into it.
struct VxMediaSettings {
    VxRecordFormat recordFormat = VxRecordFormat::Aiff;
    uint16_t recordChannels = 1;
    uint16_t recordSampleSize = 8;
    double recordRate = 22.05; // Kilohertz.
    std::array<char, 4> recordCompression{'r', 'a', 'w', ' '};
    std::array<char, 4> recordInput{'d', 'f', 'l', 't'};

    uint16_t soundChannel = 0;
    uint32_t qtIdleRate = 50; // Milliseconds.
    // On, as on every host since version 10.8 (see Vxsystemversion).
    bool dontUseQt = true;
    bool dontUseQtEffects = false;
};

inline constinit VxMediaSettings Vxmediasettings;
VX_OWNS_STATE(VxMediaSettings, Vxmediasettings)

inline constexpr VxRecordFormat& Vxrecordformat = Vxmediasettings.recordFormat;
inline constexpr uint16_t& Vxrecordchannels = Vxmediasettings.recordChannels;
inline constexpr uint16_t& Vxrecordsamplesize = Vxmediasettings.recordSampleSize;
inline constexpr double& Vxrecordrate = Vxmediasettings.recordRate;
inline constexpr std::array<char, 4>& Vxrecordcompression = Vxmediasettings.recordCompression;
inline constexpr std::array<char, 4>& Vxrecordinput = Vxmediasettings.recordInput;
inline constexpr uint16_t& Vxsoundchannel = Vxmediasettings.soundChannel;
inline constexpr uint32_t& Vxqtidlerate = Vxmediasettings.qtIdleRate;
inline constexpr bool& Vxdontuseqt = Vxmediasettings.dontUseQt;
inline constexpr bool& Vxdontuseqteffects = Vxmediasettings.dontUseQtEffects;
