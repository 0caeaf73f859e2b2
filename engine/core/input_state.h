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

// The buttons that the mask can hold, counted from 1.
constexpr uint16_t kVxMouseButtonCount = 16;

// The screen device sets this as it hands each event on, and so do the clicks and keys that scripts simulate. The
// engine's names of the single values are references into it.
struct VxInputState {
    uint32_t eventTime = 0; // Milliseconds.
    uint16_t modifiers = 0;
    uint16_t buttons = 0; // Bit n is set while button n + 1 is held.
    int16_t mouseX = 0;
    int16_t mouseY = 0;
    int16_t clickX = 0; // Where the last press was.
    int16_t clickY = 0;
    bool tripleClick = false;
    bool appIsActive = true; // One of the program's windows has the keyboard.
};

inline constinit VxInputState Vxinput;

inline constexpr uint32_t& Vxeventtime = Vxinput.eventTime;
inline constexpr uint16_t& Vxmodifierstate = Vxinput.modifiers;
inline constexpr uint16_t& Vxbuttonstate = Vxinput.buttons;
inline constexpr int16_t& Vxmousex = Vxinput.mouseX;
inline constexpr int16_t& Vxmousey = Vxinput.mouseY;
inline constexpr int16_t& Vxclickx = Vxinput.clickX;
inline constexpr int16_t& Vxclicky = Vxinput.clickY;
inline constexpr bool& Vxtripleclick = Vxinput.tripleClick;
inline constexpr bool& Vxappisactive = Vxinput.appIsActive;
