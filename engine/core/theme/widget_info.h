// How a control describes to the theme what it wants drawn, measured or hit-tested.

#pragma once

#include "engine/core/util/geometry.h"

#include <cstdint>
#include <variant>

enum class VxThemeWidgetType : uint8_t {
    None = 0,
    Arrow = 1,
    CheckBox = 2,
    PushButton = 3,
    BevelButton = 4,
    RadioButton = 5,
    OptionMenu = 6,
    ComboBox = 9,
    ComboButton = 10,
    ComboFrame = 11,
    PulldownMenu = 13,
    TabPane = 14,
    Tab = 15,
    TextFieldFrame = 17,
    SmallScrollbar = 19,
    Scrollbar = 24,
    ListBoxFrame = 40,
    ProgressBar = 44,
    Slider = 49,
    ArmedMenuItem = 55,
    GroupFrame = 56,
    GroupFill = 57,
    SecondaryGroupFrame = 58,
    SecondaryGroupFill = 59,
};

namespace VxThemeWidgetState {
constexpr uint32_t Disabled = 0x01;
constexpr uint32_t Pressed = 0x02;
constexpr uint32_t Hilited = 0x04;
constexpr uint32_t Default = 0x08;
constexpr uint32_t MouseOver = 0x10;
constexpr uint32_t Focused = 0x20;
constexpr uint32_t PartUnderMouse = 0x40;
constexpr uint32_t WindowInactive = 0x80;
constexpr uint32_t ReadOnly = 0x40; // Of a text field's frame.
} // namespace VxThemeWidgetState

// What a bit means depends on the type of the widget.
namespace VxThemeWidgetAttributes {
constexpr uint32_t ShowsValue = 0x002000;
constexpr uint32_t Vertical = 0x004000;

constexpr uint32_t TabBeforeSelected = 0x002000;
constexpr uint32_t TabAfterSelected = 0x004000;
constexpr uint32_t FirstTab = 0x208000;
constexpr uint32_t LastTab = 0x400000;
} // namespace VxThemeWidgetAttributes

enum class VxThemePart : uint8_t {
    None = 0,
    Inside = 1,
    BackArrow = 2,
    ForwardArrow = 3,
    PageBack = 4,
    PageForward = 5,
    Track = PageForward, // When a rectangle is asked for.
    Thumb = 6,
    ComboButton = 7,
    ComboText = 8,
};

struct VxScrollbarThemeValues {
    double start = 0;
    double position = 0;
    double end = 0;
    double thumbSize = 0;
    double pageIncrement = 0;
    double lineIncrement = 0;
};

struct VxThemeWidgetInfo {
    VxThemeWidgetType type = VxThemeWidgetType::None;
    uint32_t state = 0;
    uint32_t attributes = 0;
    VxThemePart part = VxThemePart::None;
    // The values of a scrollbar, slider or progress bar, or the rectangle of a group's label.
    std::variant<std::monostate, VxScrollbarThemeValues, VxRectangle> data{};
};
