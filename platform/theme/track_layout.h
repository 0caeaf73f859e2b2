// Where the parts of the theme's scrollbars, sliders and progress bars lie. Drawing and hit testing both go by this.

#pragma once

#include "engine/core/theme/widget_info.h"

// A part that the widget lacks is empty.
struct VxThemeTrackLayout {
    bool isHorizontal = false;
    VxRectangle backArrow{};
    VxRectangle forwardArrow{};
    VxRectangle track{};
    VxRectangle thumb{}; // Of a progress bar: the part that is done.
    uint32_t tickCount = 0;
};

// An upright scrollbar that is too short for a thumb becomes a pair of little arrows.
bool VxThemeIsLittleArrows(const VxThemeWidgetInfo& widget, const VxRectangle& bounds);

VxThemeTrackLayout VxThemeLayOutTrack(const VxThemeWidgetInfo& widget, const VxRectangle& bounds);
