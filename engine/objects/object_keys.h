// The codes of the keys that objects treat apart. They are the window system's key symbols; a key that types a
// character below 256 has that character's code.

#pragma once

#include <cstdint>

namespace VxKeys {
constexpr uint32_t Space = 0x20;
constexpr uint32_t BackSpace = 0xFF08;
constexpr uint32_t Tab = 0xFF09;
constexpr uint32_t Return = 0xFF0D;
constexpr uint32_t Escape = 0xFF1B;
constexpr uint32_t Home = 0xFF50;
constexpr uint32_t Left = 0xFF51;
constexpr uint32_t Up = 0xFF52;
constexpr uint32_t Right = 0xFF53;
constexpr uint32_t Down = 0xFF54;
constexpr uint32_t PageUp = 0xFF55;
constexpr uint32_t PageDown = 0xFF56;
constexpr uint32_t End = 0xFF57;
constexpr uint32_t Insert = 0xFF63;
constexpr uint32_t KeypadFirst = 0xFF80;
constexpr uint32_t KeypadEnter = 0xFF8D;
constexpr uint32_t KeypadLast = 0xFFBD;
constexpr uint32_t F1 = 0xFFBE;
constexpr uint32_t F35 = 0xFFE0;
constexpr uint32_t Delete = 0xFFFF;
constexpr uint32_t Copy = 0x1004FF02;
constexpr uint32_t Cut = 0x1004FF03;
constexpr uint32_t Paste = 0x1004FF04;
constexpr uint32_t Undo = 0x1004FF65;
constexpr uint32_t Help = 0x1004FF6A;
} // namespace VxKeys
