#include "engine/objects/stack/window_placement.h"

#include "engine/core/defined_above/screen_device.h"
#include "engine/core/input_state.h"
#include "engine/core/settings/appearance.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/stack/stack.h"

#include <algorithm>

namespace {

constexpr int32_t kDrawerGapAboveOrBelow = 25;
constexpr int32_t kDrawerGapBeside = 18;
constexpr int32_t kScreenMargin = 8;
constexpr int32_t kCascadeOverlap = 4;
constexpr int32_t kCascadeOverhang = 2;

int32_t centered(int32_t size, int32_t start, int32_t room)
{
    return start - ((size - room) >> 1);
}

bool startsInLowerHalf(const VxRectangle& rect, const VxRectangle& area)
{
    return rect.y > area.y + area.height / 2;
}

// A menu that had to be shortened goes wholly above or wholly below its button.
VxRectangle flipAround(VxRectangle menu, const VxRectangle& reference, const VxRectangle& workArea)
{
    const bool above = startsInLowerHalf(reference, workArea);
    const int32_t top = above ? std::max(reference.y - menu.height, workArea.y + kScreenMargin) : reference.bottom();
    const int32_t bottom = above ? reference.y : menu.bottom();
    return VxUtilMakeRect(menu.x, top, menu.width, std::max(bottom - top, 1));
}

// Without a display there is room everywhere.
VxRectangle workAreaAround(const VxRectangle& rect)
{
    const VxDisplay* display =
        Vxscreen->getNearestDisplay(VxUtilMakeRect(rect.x + rect.width / 2, rect.y + rect.height / 2, 1, 1));
    return display ? display->workArea : VxRectangle{INT16_MIN, INT16_MIN, UINT16_MAX, UINT16_MAX};
}

VxPoint mouseOnScreen()
{
    if (Vxmousestack == nullptr)
        return Vxscreen->getMousePosition();
    const VxPoint point = Vxmousestack->stackToWindow({Vxmousex, Vxmousey});
    return VxUtilMakePoint(Vxmousestack->getRect().x + point.x, Vxmousestack->getRect().y + point.y);
}

// Under the "Windows 95" look an option menu drops down like the list of a combo box.
VxStackMode placedAs(VxStackMode mode)
{
    return mode == VxStackMode::Option && Vxlook == VxLook::Windows95 ? VxStackMode::ComboBox : mode;
}

} // namespace

VxRectangle VxPlaceDrawer(VxRectangle drawer, const VxRectangle& parent, VxPlacement edge)
{
    if (edge == VxPlacement::AlignTop || edge == VxPlacement::Middle) {
        const int32_t width = std::min(drawer.width, parent.width);
        const int32_t top = edge == VxPlacement::Middle ? parent.bottom() + kDrawerGapAboveOrBelow
                                                        : parent.y - kDrawerGapAboveOrBelow - drawer.height;
        return VxUtilMakeRect(centered(width, parent.x, parent.width), top, width, drawer.height);
    }
    const int32_t height = std::min(drawer.height, parent.height);
    const int32_t left =
        edge == VxPlacement::RightOf ? parent.right() + kDrawerGapBeside : parent.x - kDrawerGapBeside - drawer.width;
    return VxUtilMakeRect(left, centered(height, parent.y, parent.height), drawer.width, height);
}

VxRectangle VxPlacePulldown(VxRectangle menu, const VxRectangle& reference, const VxRectangle& workArea)
{
    const int32_t above = reference.y - menu.height;
    const bool goesAbove = reference.bottom() + menu.height > workArea.bottom() && above >= workArea.y;
    return VxUtilMakeRect(reference.x, goesAbove ? above : reference.bottom(), menu.width, menu.height);
}

VxRectangle VxFitMenuOnScreen(VxRectangle menu, VxStackMode mode, const VxRectangle& reference,
                              const VxRectangle& workArea)
{
    const VxRectangle bounds = VxUtilRectInset(workArea, kScreenMargin);
    const bool shortened = menu.height > bounds.height;
    VxRectangle fitted =
        VxUtilRectFitInside({menu.x, menu.y, menu.width, std::min(menu.height, bounds.height)}, bounds);
    if (shortened && mode != VxStackMode::Popup)
        fitted = flipAround(fitted, reference, workArea);
    if (mode != VxStackMode::Cascade || fitted.x == menu.x)
        return fitted;

    int32_t top = fitted.y;
    if (shortened) {
        top = startsInLowerHalf(reference, workArea) ? reference.bottom() + kCascadeOverhang - fitted.height
                                                     : reference.y - kCascadeOverhang;
    }
    return VxUtilMakeRect(reference.x + kCascadeOverlap - fitted.width, top, fitted.width, fitted.height);
}

void VxStack::placeWindow(const VxRectangle& reference, const VxStack* parent)
{
    using enum VxStackMode;
    switch (placedAs(m_mode)) {
    case Modal:
    case Sheet:
    case Centered: positionRelativeToRect(reference, VxPlacement::Center, VxPlacement::Middle); break;
    case Pulldown:
    case ComboBox:
    case Tooltip: m_rect = VxPlacePulldown(m_rect, reference, workAreaAround(reference)); break;
    case Popup:
        if (m_windowPosition == VxPlacement::LeftOf) {
            m_rect = reference;
        } else {
            const VxPoint mouse = mouseOnScreen();
            m_rect = {mouse.x, mouse.y, m_rect.width, m_rect.height};
        }
        break;
    case Option:
        m_rect = VxUtilMakeRect(centered(m_rect.width, reference.x, reference.width),
                                reference.y + reference.height / 2 - m_menu.anchor, m_rect.width, m_rect.height);
        break;
    case Cascade:
        positionRelativeToRect(VxUtilRectOffset(reference, -kCascadeOverlap, -kCascadeOverlap), VxPlacement::RightOf,
                               VxPlacement::AlignTop);
        break;
    case Drawer:
        if (parent)
            m_rect = VxPlaceDrawer(m_rect, reference, m_windowPosition);
        break;
    default: break;
    }
}

void VxStack::keepWindowOnDisplay()
{
    if (getFlag(VxStackFlags::FormatForPrinting) || getState(VxStackState::Moved))
        return;
    const bool hasTitleBar =
        !getFlag(VxStackFlags::CustomDecorations) || (m_windowSettings.decorations & VxDecorations::Title) != 0;
    Vxscreen->constrainWindowRect(m_rect, *this, hasTitleBar, getFlag(VxStackFlags::Resizable));
}

void VxStack::fitMenuOnScreen(const VxRectangle& reference)
{
    const VxStackMode mode = placedAs(m_mode);
    if (mode < VxStackMode::Pulldown || mode > VxStackMode::Cascade)
        return;
    if (m_menu.isMenuStack && m_menu.fullHeight == 0)
        m_menu.fullHeight = m_rect.height;
    m_rect = VxFitMenuOnScreen(m_rect, mode, reference, workAreaAround(m_rect));
    if (m_menu.isMenuStack)
        m_windowSettings.minHeight = m_windowSettings.maxHeight = m_rect.height;
}
