// The window that covers the main screen behind the application's own. With "the raiseWindows" it serves without a
// size too, as the anchor that keeps those windows together.

#pragma once

#include "engine/core/util/color.h"
#include "engine/core/util/geometry.h"
#include "platform/windows/handles.h"

class VxPlatformSurface;

class VxBackdrop {
public:
    void enable(const VxRectangle& screen);
    void disable();
    void configure(const VxColor& color, uint32_t patternId);
    void raiseWindowsChanged();

    bool isBackdropWindow(const VxPlatformWindow& window) const { return &window == m_window.get(); }
    void draw(VxPlatformSurface& surface, VxGRegionRef region) const;

private:
    void show(const VxRectangle& rect);

    VxOwnedWindow m_window;
    bool m_isEnabled = false;
    VxColor m_color = kVxBlack;
    uint32_t m_patternId = 0;
};

extern VxBackdrop Vxbackdrop;
