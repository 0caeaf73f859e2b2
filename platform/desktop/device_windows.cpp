// The desktop device's windows.

#include "engine/core/settings/appearance.h"
#include "engine/objects/dispatcher.h"
#include "engine/objects/stack/stack.h"
#include "engine/objects/stack/stack_list.h"
#include "foundation/string.h"
#include "platform/desktop/desktop_device.h"
#include "platform/input/backend_link.h"
#include "platform/windows/platform_window.h"
#include "platform/windows/window_roles.h"

#include <algorithm>

namespace {

constexpr int32_t kTitleBarHeight = 22;
constexpr int32_t kPaletteTitleBarHeight = 13;
constexpr int32_t kFarEdgeMargin = 10;
// The allowances exceed the far margin by what a shrunken window leaves free at its near edge: 20
// - 10 = 10 across, and 12 - 10 = 2 down.
constexpr int32_t kWidthAllowance = 20;
constexpr int32_t kHeightAllowance = 12;

struct Span {
    int32_t start, length;
};

// Works on one axis. The near edge is moved into the area first, then a window that passes the
// limit is shrunk if it may be and set against that limit. With area {22, 778}, margin 10 and
// allowance 12 the limit is 790: window {500, 400} moves to {390, 400}, and a resizable {500, 900}
// becomes {24, 766}.
Span fit(Span window, Span area, int32_t margin, int32_t allowance, bool mayShrink)
{
    const int32_t limit = area.start + area.length - margin;
    window.start = std::max(window.start, area.start);
    if (window.start + window.length <= limit)
        return window;
    // The inner maximum keeps the length at 1 or more when the area is smaller than the allowance.
    if (mayShrink)
        window.length = std::min(window.length, std::max(area.length - allowance, 1));
    return {limit - window.length, window.length};
}

} // namespace

void VxDesktopScreenDevice::constrainWindowRect(VxRectangle& rect, const VxStack& stack, bool hasTitleBar,
                                                bool isResizable)
{
    const VxStackMode mode = stack.getWindowMode();
    const VxDisplay* display = getNearestDisplay(rect);
    if (display == nullptr)
        return;
    // Modes below Modal are held to the bounding rectangle that is shared by all displays; the
    // others to the work area of the display nearest to the window. Without a display the
    // rectangle is left as it came.
    const VxRectangle area = mode < VxStackMode::Modal ? Vxwindowboundingrect : display->workArea;

    const bool isFramed = hasTitleBar && mode <= VxStackMode::Sheet;
    const int32_t title = !isFramed ? 0 : mode == VxStackMode::Palette ? kPaletteTitleBarHeight : kTitleBarHeight;
    const int32_t margin = isFramed ? kFarEdgeMargin : 0;
    const Span across =
        fit({rect.x, rect.width}, {area.x, area.width}, margin, isFramed ? kWidthAllowance : 0, isResizable);
    // The rectangle is that of the content, with the title bar above it, so the area gives up the
    // bar's height at the top: {0, 800} with a bar of 22 becomes {22, 778}.
    const Span down = fit({rect.y, rect.height}, {area.y + title, area.height - title}, margin,
                          isFramed ? kHeightAllowance : 0, isResizable);
    rect = VxUtilMakeRect(across.start, down.start, across.length, down.length);
}

void VxDesktopScreenDevice::openWindow(VxPlatformWindow* window)
{
    const VxStack* stack = Vxdispatcher->findStackForWindow(window);
    if (stack == nullptr)
        return;
    if (stack->getWindowMode() == VxStackMode::Sheet)
        window->showAsSheet(stack->getParentStack() ? stack->getParentStack()->getWindow() : nullptr);
    else
        window->show();
}

void VxDesktopScreenDevice::closeWindow(VxPlatformWindow* window)
{
    if (window)
        window->hide();
}

void VxDesktopScreenDevice::destroyWindow(VxPlatformWindow*& window)
{
    closeWindow(window);
    // The caller's pointer is cleared before the release begins, so it never refers to a window
    // that is already gone.
    VxPlatformReleaseWindow(std::exchange(window, nullptr));
}

void VxDesktopScreenDevice::raiseWindow(VxPlatformWindow* window)
{
    if (window)
        window->raise();
}

void VxDesktopScreenDevice::iconifyWindow(VxPlatformWindow* window)
{
    if (window)
        window->iconify();
}

void VxDesktopScreenDevice::uniconifyWindow(VxPlatformWindow* window)
{
    if (window)
        window->uniconify();
}

void VxDesktopScreenDevice::setWindowTitle(VxPlatformWindow* window, VxStringRef title)
{
    if (window)
        window->setTitle(VxStringConvertToUTF8(title));
}

void VxDesktopScreenDevice::setInputFocus(VxPlatformWindow* window)
{
    if (window)
        window->focus();
}

// Without a window the answer is false and the rectangle keeps its old value.
bool VxDesktopScreenDevice::getWindowRect(VxPlatformWindow* window, VxRectangle& rect)
{
    if (window)
        rect = window->getContentRect();
    return window != nullptr;
}

uint32_t VxDesktopScreenDevice::getWindowId(VxPlatformWindow* window)
{
    // The number is read from the realized window. 0 stands for no window, which is also how
    // snapshot() reads an id of 0.
    return window ? window->realize().getNumber() : 0;
}

VxPlatformWindow* VxDesktopScreenDevice::getWindowWithId(uint32_t id)
{
    return VxPlatformGetWindowWithId(id);
}

void* VxDesktopScreenDevice::getNativeWindowView(VxPlatformWindow* window)
{
    return window ? window->realize().getNativeHandle() : nullptr;
}

VxStack* VxDesktopScreenDevice::getStackAtPoint(VxPoint screenPoint)
{
    return Vxdispatcher->findStackForWindow(VxPlatformGetWindowAtPoint(screenPoint));
}

void VxDesktopScreenDevice::hidePalettesChanged()
{
    for (const auto& stack : Vxstacks.snapshot()) {
        // Every stack with a window is told, not just palettes, so a false value undoes the
        // setting when Vxhidepalettes is turned off or a stack is no longer a palette.
        if (VxPlatformWindow* window = stack->getWindow())
            window->setHidesOnDeactivate(Vxhidepalettes && stack->getWindowMode() == VxStackMode::Palette);
    }
}

std::unique_ptr<VxViewPeer> VxDesktopScreenDevice::adoptNativeView(void* view)
{
    return Vxbackend ? Vxbackend->adoptView(view) : nullptr;
}

void VxDesktopScreenDevice::focusNativeView(VxPlatformWindow* window, uint32_t viewId)
{
    if (window)
        window->focusView(viewId);
}
