// The elements of which the theme builds controls, drawn straight into the graphics library.
//
// The theme hands an element to a drawing context, which draws it at once or, for a printer, keeps a copy for later.
// So an element refers to nothing outside itself.

#pragma once

#include "engine/core/theme/widget_info.h"
#include "graphics/handles.h"

enum class VxThemeElement : uint8_t {
    Slider = 0,
    Scrollbar = 1,
    ProgressBar = 2,
    Button = 3,
    Frame = 4,
    GroupBox = 5,
    Tab = 6,
    TabPane = 7,
    FocusRing = 8,
    Background = 9,
};

struct VxThemeDrawInfo {
    VxRectangle rect{}; // Nothing is drawn outside it.
    VxThemeWidgetInfo widget{};
    uint8_t phase = 0; // Of a progress bar's animation.
};

// The width of the arrow at the right of a combo box.
constexpr int32_t kVxThemeComboArrowWidth = 18;

// True when the theme fills a push button in this state with its accent colour.
bool VxThemeIsAccentedPushButton(const VxThemeWidgetInfo& widget, const VxRectangle& rect);

// False for a type of element that the theme does not have. The context's state is left as it was.
bool VxThemeDrawElement(VxGContextRef graphics, int32_t type, const VxThemeDrawInfo& element);
