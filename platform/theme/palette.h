// The colours of the native theme, as 0xAARRGGBB. They are fixed, so that a stack looks the same on every desktop and
// without one.

#pragma once

#include "graphics/paint.h"

namespace VxThemePalette {

constexpr VxGColor None = 0x00000000;
constexpr VxGColor Black = 0xFF000000;
constexpr VxGColor White = 0xFFFFFFFF;

constexpr VxGColor Window = 0xFFF0F1F3;
constexpr VxGColor Metal = 0xFFD9DCE1;
constexpr VxGColor Tooltip = 0xFFFFFCE0;
constexpr VxGColor Shadow = 0xFFA0A4AB;
constexpr VxGColor WindowShadow = 0xFF50545B;

constexpr VxGColor Accent = 0xFF3579E6;
constexpr VxGColor AccentPressed = 0xFF245CB8;
constexpr VxGColor FocusRing = 0x993579E6;
constexpr VxGColor Selection = 0xFFB8D4FB;
constexpr VxGColor InactiveSelection = 0xFFD6D8DC;

constexpr VxGColor Face = White;
constexpr VxGColor FaceOn = 0xFFDCE8FB;
constexpr VxGColor FacePressed = 0xFFD6D9DE;
constexpr VxGColor FaceDisabled = 0xFFF5F6F7;
constexpr VxGColor Outline = 0xFFB4B9C1;
constexpr VxGColor OutlineDisabled = 0xFFD8DADE;
constexpr VxGColor Mark = 0xFF4A4F57;
constexpr VxGColor MarkDisabled = 0xFFB4B9C1;
constexpr VxGColor TextDisabled = 0xFF888888;

// These are translucent, since they lie on whatever colour the card has.
constexpr VxGColor Pane = 0x80FFFFFF;
constexpr VxGColor InnerPane = 0x0A000000;
constexpr VxGColor PaneOutline = 0x2A000000;
constexpr VxGColor Groove = 0x26000000;
constexpr VxGColor Sheen = 0x38FFFFFF;

constexpr VxGColor Trough = 0xFFF7F8F9;
constexpr VxGColor Thumb = 0xFFB4B9C1;
constexpr VxGColor ThumbPressed = 0xFF757B85;

// A menu's window casts a soft shadow in every look, as the window system's own menus do: its edge is blurred this
// much (a standard deviation, in points), it falls this far below the menu, and it is this dark at most.
constexpr float MenuShadowBlur = 5;
constexpr int32_t MenuShadowDrop = 4;
constexpr VxGColor MenuShadow = 0x73000000;

} // namespace VxThemePalette
