/*
 * Keeps one record of the mouse and derives the engine's events from it. A move picks the window
 * under the pointer, unless a press or an explicit grab holds the present one; presses, releases
 * and scrolling then go to that window, so a press needs a move before it. A release is settled in
 * the record first and then told as a click, or as a mere release when the pointer has left the
 * window. Syncs are just noted, and carried out by VxPlatformHandleMouseSync.
 */
#include "platform/input/mouse_tracking.h"

#include "engine/core/input_state.h"
#include "engine/core/settings/input.h"
#include "platform/desktop/engine_handlers.h"
#include "platform/input/backend_link.h"
#include "platform/windows/cursor.h"
#include "platform/windows/platform_window.h"
#include "platform/windows/window_roles.h"

#include <algorithm>
#include <cmath>

namespace {

// The window system counts buttons from 0.
constexpr uint32_t kLeftButton = VxMouseButton::Left - 1;
constexpr uint32_t kRightButton = VxMouseButton::Right - 1;
constexpr uint32_t kButtonCount = kVxMouseButtonCount;
constexpr uint32_t kReportedButtons = 0b111; // The window system tells the state of these only.
constexpr double kMostWheelSteps = 100;

// Ordered from weakest to strongest: VxPlatformSyncMousePosition takes the greater of two
// requests, so a wish for Position cannot displace Buttons.
enum class Sync : uint8_t { None, Position, Buttons };

// Handlers run scripts, which may wait and so come back in here: the state is settled before each of them is called.
struct VxPlatformMouseState {
    VxOwnedWindow window;
    VxPoint position{};
    std::optional<VxPoint> windowPosition; // As last reported.
    uint16_t modifiers = 0;

    // One bit for each button as the window system numbers it: left and right held together are
    // 0b101. A control-click still sets the left bit.
    uint32_t pressedButtons = 0;
    bool isGrabbedExplicitly = false;
    bool isControlClick = false;
    bool isDragging = false;

    uint32_t clickButton = 0;
    // Counts from 0: a single click is 0, a double click 1 and a triple click 2.
    uint32_t clickCount = 0;
    VxPoint clickPosition{};
    std::optional<uint32_t> releaseTime; // Of a click that the next press may continue.

    double horizontalScroll = 0, verticalScroll = 0;
    Sync pendingSync = Sync::None;
    bool isHeldByDrag = false;

    bool cursorUpdatesAreSuspended = false;
    bool cursorIsHidden = false;
    VxOwnedCursor arrowCursor, hiddenCursor;

    bool isGrabbed() const { return pressedButtons != 0 || isGrabbedExplicitly; }
    uint32_t reported(uint32_t button) const { return button == kLeftButton && isControlClick ? kRightButton : button; }

    int32_t distanceFromClick() const
    {
        return std::max(std::abs(position.x - clickPosition.x), std::abs(position.y - clickPosition.y));
    }

    // Leaves clickButton as it was, since VxPlatformCancelMouseTracking reads it afterwards.
    void forgetPress()
    {
        pressedButtons = clickCount = 0;
        isGrabbedExplicitly = isControlClick = isDragging = false;
        releaseTime.reset();
    }
} mouse;

// A window for which another one takes the input counts as none, so the mouse does not enter it.
VxPlatformWindow* receptiveWindowAt(VxPoint point)
{
    VxPlatformWindow* window = VxPlatformGetWindowAtPoint(point);
    return window && &VxPlatformGetInputWindow(*window) == window ? window : nullptr;
}

void enterWindow(const VxOwnedWindow& entered)
{
    if (entered.get() == mouse.window.get())
        return;
    const VxOwnedWindow left = std::exchange(mouse.window, entered);
    mouse.windowPosition.reset();
    if (left)
        VxEngineHandleMouseLeave(*left.get());
    // The leave handler may have changed the window meanwhile, and then this entry is out of date.
    if (entered && entered.get() == mouse.window.get())
        VxEngineHandleMouseEnter(*entered.get());
}

void press(VxPlatformWindow& window, uint32_t button)
{
    if (button == kLeftButton)
        mouse.isControlClick = (mouse.modifiers & VxModifiers::Control) != 0;
    button = mouse.reported(button);
    // The button compared is the one reported, so a control-click can continue a right click. Time
    // runs from the last release, and distance from the last press.
    const bool continuesClick = mouse.releaseTime &&
                                VxPlatformGetEventTime() - *mouse.releaseTime < Vxdoubleclickinterval &&
                                mouse.distanceFromClick() < Vxdoubleclickdelta && button == mouse.clickButton;
    mouse.clickCount = continuesClick ? mouse.clickCount + 1 : 0;
    mouse.clickPosition = mouse.position;
    mouse.clickButton = button;
    VxEngineHandleMouseDown(window, button, mouse.clickCount);
}

void release(VxPlatformWindow& window, uint32_t button, bool wasGrabbedExplicitly)
{
    // Releasing outside the window is no click and also ends the run of clicks, so the next press
    // counts from 0.
    if (!wasGrabbedExplicitly && VxPlatformGetWindowAtPoint(mouse.position) != &window) {
        mouse.clickCount = 0;
        mouse.releaseTime.reset();
        return VxEngineHandleMouseRelease(window, button, false);
    }
    if (button == mouse.clickButton)
        mouse.releaseTime = VxPlatformGetEventTime();
    VxEngineHandleMouseUp(window, button, mouse.clickCount);
}

void releaseSilently()
{
    // The copy keeps the window alive and the old buttons readable, while the live state has
    // already forgotten them when the handlers run.
    const VxPlatformMouseState before = mouse;
    mouse.forgetPress();
    for (uint32_t button = 0; before.window && button < kButtonCount; ++button) {
        if (before.pressedButtons >> button & 1)
            VxEngineHandleMouseRelease(*before.window.get(), before.reported(button), true);
    }
}

// A turn the other way starts from nothing.
int32_t takeWholeSteps(double& total, double turn)
{
    // An infinity or NaN would stay in the total and spoil the turns after it.
    if (!std::isfinite(turn))
        return 0;
    double steps;
    // The fraction stays for later: 0.5 held and a turn of 0.75 make 1.25, so 1 step is taken and
    // 0.25 kept. A turn of -0.25 after 0.5 leaves -0.25 and no step.
    total = std::modf(total * turn < 0 ? turn : total + turn, &steps);
    // Bounds the loop in VxPlatformHandleMouseScroll and keeps the cast in range; steps beyond 100
    // are dropped.
    return static_cast<int32_t>(std::clamp(steps, -kMostWheelSteps, kMostWheelSteps));
}

VxPlatformCursor* standardCursor(VxOwnedCursor& kept, VxStandardCursor kind)
{
    if (!kept)
        kept = VxPlatformCursorCreateStandard(kind);
    return kept;
}

void updateCursor()
{
    if (mouse.window)
        VxPlatformUpdateCursor(*mouse.window.get());
}

} // namespace

void VxPlatformHandleMouseMove(VxPoint point)
{
    if (mouse.isHeldByDrag)
        return;
    // A sync that repeats the same position is no movement, so it leaves a hidden cursor hidden.
    if (std::exchange(mouse.position, point) != point)
        mouse.cursorIsHidden = false;
    if (!mouse.isGrabbed())
        enterWindow(VxOwnedWindow::retained(receptiveWindowAt(point)));
    const VxOwnedWindow window = mouse.window;
    if (!window)
        return;

    const VxPoint windowPoint = window->mapPointFromScreenToWindow(mouse.position);
    // Compared in the window's own coordinates, so a window that moves under a still pointer gets
    // a move too.
    if (std::exchange(mouse.windowPosition, windowPoint) != windowPoint) {
        VxEngineHandleMouseMove(*window.get(), windowPoint);
        if (mouse.pressedButtons != 0 && mouse.distanceFromClick() >= Vxdragdelta &&
            !std::exchange(mouse.isDragging, true))
            VxEngineHandleMouseDrag(*window.get());
    }
    updateCursor();
}

void VxPlatformHandleMousePress(uint32_t button, bool isDown)
{
    const uint32_t bit = button < kButtonCount ? 1u << button : 0;
    const VxOwnedWindow window = mouse.window;
    // Skips buttons that are out of range, repeats of a known state, and presses outside all
    // windows. A release without a window goes on, so that its bit is cleared.
    if (bit == 0 || mouse.isHeldByDrag || ((mouse.pressedButtons & bit) != 0) == isDown || (isDown && !window))
        return;
    mouse.pressedButtons ^= bit;
    if (isDown)
        return press(*window.get(), button);

    // This and the next value are read before the lines below clear what they depend on.
    const bool wasGrabbedExplicitly = mouse.isGrabbedExplicitly;
    const uint32_t reported = mouse.reported(button);
    if (button == kLeftButton)
        mouse.isControlClick = false;
    if (mouse.pressedButtons == 0)
        mouse.isGrabbedExplicitly = mouse.isDragging = false;
    if (window)
        release(*window.get(), reported, wasGrabbedExplicitly);
}

void VxPlatformHandleMouseScroll(double horizontal, double vertical)
{
    int32_t dx = takeWholeSteps(mouse.horizontalScroll, horizontal);
    int32_t dy = takeWholeSteps(mouse.verticalScroll, vertical);
    // Goes one step along each axis at a time: 3 and -1 become (1, -1), (1, 0), (1, 0).
    for (const VxOwnedWindow window = mouse.window; window && (dx != 0 || dy != 0);) {
        const int32_t stepX = std::clamp(dx, -1, 1), stepY = std::clamp(dy, -1, 1);
        VxEngineHandleMouseScroll(*window.get(), stepX, stepY);
        dx -= stepX;
        dy -= stepY;
    }
}

void VxPlatformHandleModifiersChanged(uint16_t modifiers)
{
    mouse.modifiers = modifiers;
    VxEngineHandleModifiersChanged(modifiers);
}

void VxPlatformHandleLostReleases(const VxPointerState& pointer)
{
    // With 0b011 held and 0b001 reported, 0b010 is left over, and all held buttons are released,
    // the left one too. Buttons past the third are masked out, since their absence from the report
    // says nothing.
    if (mouse.pressedButtons & kReportedButtons & ~pointer.buttons)
        releaseSilently();
}

void VxPlatformGrabPointer(VxPlatformWindow& window)
{
    if (&window == mouse.window.get())
        mouse.isGrabbedExplicitly = true;
}

void VxPlatformUngrabPointer()
{
    // While a button is down the grab stays, and ends with the release of the last button.
    if (mouse.pressedButtons == 0)
        mouse.isGrabbedExplicitly = false;
}

void VxPlatformCancelMouseTracking()
{
    const bool wasPressed = mouse.pressedButtons != 0;
    if (wasPressed)
        mouse.forgetPress();
    mouse.isGrabbedExplicitly = false;
    const VxOwnedWindow window = std::exchange(mouse.window, nullptr);
    if (!window)
        return;
    if (wasPressed)
        VxEngineHandleMouseRelease(*window.get(), mouse.clickButton, false);
    VxEngineHandleMouseLeave(*window.get());
}

VxPlatformMouseHeldByDrag::VxPlatformMouseHeldByDrag()
{
    VxPlatformCancelMouseTracking();
    mouse.isHeldByDrag = true;
}

VxPlatformMouseHeldByDrag::~VxPlatformMouseHeldByDrag()
{
    mouse.isHeldByDrag = false;
    VxPlatformPostMouseSync();
}

void VxPlatformSyncMousePosition()
{
    if (mouse.window)
        mouse.pendingSync = std::max(mouse.pendingSync, Sync::Position);
}

void VxPlatformPostMouseSync()
{
    mouse.pendingSync = Sync::Buttons;
}

bool VxPlatformHandleMouseSync()
{
    // Cleared before the work, so a sync that a handler asks for waits for the next call.
    switch (std::exchange(mouse.pendingSync, Sync::None)) {
    case Sync::None: return false;
    case Sync::Position: VxPlatformHandleMouseMove(mouse.position); break;
    case Sync::Buttons:
        releaseSilently();
        VxPlatformHandleMouseMove(VxPointFrom(Vxbackend->getPointer().position));
        break;
    }
    return true;
}

bool VxPlatformLastClickWasDouble()
{
    return mouse.clickCount == 1;
}

void VxPlatformUpdateCursor(VxPlatformWindow& window)
{
    if (&window != mouse.window.get() || mouse.cursorUpdatesAreSuspended)
        return;
    VxPlatformCursor* cursor = window.getCursor();
    if (mouse.cursorIsHidden)
        cursor = standardCursor(mouse.hiddenCursor, VxStandardCursor::Hidden);
    else if (cursor == nullptr)
        cursor = standardCursor(mouse.arrowCursor, VxStandardCursor::Arrow);
    window.getPeer()->setCursor(cursor->getPeer());
}

void VxPlatformSuspendCursorUpdates()
{
    mouse.cursorUpdatesAreSuspended = true;
}

void VxPlatformResumeCursorUpdates()
{
    mouse.cursorUpdatesAreSuspended = false;
    updateCursor();
}

void VxPlatformCursorHideUntilMouseMoves()
{
    mouse.cursorIsHidden = true;
    updateCursor();
}

void VxPlatformResetMouseTracking()
{
    // Also drops the held window and the two kept cursors, which are made anew when needed.
    mouse = {};
}
