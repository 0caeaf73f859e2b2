// The fonts and colours that the theme gives to objects which inherit none. A control type is a themeClass. They are
// answered by the platform's theme, in platform/theme/control_theme.cpp.

#pragma once

#include "engine/core/util/color.h"

#include <cstdint>
#include <memory>
#include <optional>

class VxFont;

namespace VxThemeControlType {
enum : uint32_t {
    None = 0,
    Button = 1,
    CheckBox = 2,
    RadioButton = 3,
    TabButton = 4,
    TabPane = 5,
    Label = 6,
    InputField = 7,
    List = 8,
    Menu = 9,
    MenuItem = 10,
    OptionMenu = 11,
    PulldownMenu = 12,
    ComboBox = 13,
    PopupMenu = 14,
    ProgressBar = 15,
    RichText = 16,
    Scrollbar = 17,
    Slider = 18,
    SpinArrows = 19,
    Tooltip = 20,
    Window = 21,
    MessageBox = 22,
};
} // namespace VxThemeControlType

namespace VxThemeState {
constexpr uint32_t Disabled = 0x00000001;
constexpr uint32_t MouseOver = 0x00000004;
constexpr uint32_t MouseFocus = 0x00000008;
constexpr uint32_t Selected = 0x00000100;
constexpr uint32_t WindowActive = 0x00000200;
constexpr uint32_t Legacy = 0x80000000;
} // namespace VxThemeState

enum class VxThemeColorRole : uint8_t {
    Text = 1,
    Background = 3,
    Shadow = 5,
    Border = 6,
    Focus = 7,
    TopEdge = 8,
    BottomEdge = 9,
    LeftEdge = 10,
    RightEdge = 11,
};

// Both answer whichever look is in use. Where there is no colour, the engine's own default holds.
std::optional<VxColor> VxPlatformGetControlThemeColor(uint32_t controlType, uint32_t state, VxThemeColorRole role);
std::shared_ptr<VxFont> VxPlatformGetControlThemeFont(uint32_t controlType, uint32_t state);
// The size of that font, made as it is made there, where only whether the look is the legacy one counts.
std::optional<uint16_t> VxPlatformGetControlThemeTextSize(uint32_t controlType, bool legacy);
