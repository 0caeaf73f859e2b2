// The mouse and keyboard as of the event that is being handled. Positions are in stack coordinates.

#pragma once

#include <cstdint>

namespace VxModifiers {
constexpr uint16_t Shift = 0x01;
constexpr uint16_t Command = 0x02;
constexpr uint16_t Option = 0x04;
constexpr uint16_t Control = 0x08;
constexpr uint16_t CapsLock = 0x80;
} // namespace VxModifiers

// The wheel reaches objects as presses of these keys.
namespace VxWheelKeys {
constexpr uint32_t VerticalNegative = 0xFF1C;
constexpr uint32_t VerticalPositive = 0xFF1D;
constexpr uint32_t HorizontalNegative = 0xFF1E;
constexpr uint32_t HorizontalPositive = 0xFF1F;
} // namespace VxWheelKeys

// The mouse buttons, counted from 1 as handlers and scripts count them.
namespace VxMouseButton {
constexpr uint16_t Left = 1;
constexpr uint16_t Middle = 2;
constexpr uint16_t Right = 3;
} // namespace VxMouseButton

inline uint32_t Vxeventtime = 0; // Milliseconds.
inline uint16_t Vxmodifierstate = 0;
inline uint16_t Vxbuttonstate = 0; // Bit n is set while button n + 1 is held.
// The buttons that the mask can hold, counted from 1.
constexpr uint16_t kVxMouseButtonCount = 16;
inline int16_t Vxmousex = 0;
inline int16_t Vxmousey = 0;
inline int16_t Vxclickx = 0;
inline int16_t Vxclicky = 0;
inline bool Vxtripleclick = false;
inline bool Vxappisactive = true;
