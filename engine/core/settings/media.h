// Settings for playing and recording. Each is the global property of the same name.

#pragma once

#include <array>
#include <cstdint>

enum class VxRecordFormat : uint8_t { Aiff = 13, Wave = 14, Ulaw = 15, Movie = 16 };

inline VxRecordFormat Vxrecordformat = VxRecordFormat::Aiff;
inline uint16_t Vxrecordchannels = 1;
inline uint16_t Vxrecordsamplesize = 8;
inline double Vxrecordrate = 22.05; // Kilohertz.
inline std::array<char, 4> Vxrecordcompression{'r', 'a', 'w', ' '};
inline std::array<char, 4> Vxrecordinput{'d', 'f', 'l', 't'};

inline uint16_t Vxsoundchannel = 0;
inline uint32_t Vxqtidlerate = 50; // Milliseconds.
// On, as on every host since version 10.8 (see Vxsystemversion).
inline bool Vxdontuseqt = true;
inline bool Vxdontuseqteffects = false;
