// Takes each event of the back end to the part of the platform layer that understands it.

#include "engine/core/input_state.h"
#include "platform/desktop/engine_handlers.h"
#include "platform/input/backend_link.h"
#include "platform/input/keyboard.h"
#include "platform/input/mouse_tracking.h"
#include "platform/windows/platform_window.h"
#include "platform/windows/window_roles.h"

namespace {

// Keeps its value when an event carries the time 0.
uint32_t eventTime = 0;

// Brings the engine up to date before a press or a wheel turn is handled: first the modifiers,
// then releases that were missed, then the position, which a press takes as the place of its
// click.
void followPointer(const VxPointerState& pointer)
{
    VxPlatformHandleModifiersChanged(VxPlatformMapModifierFlags(pointer.modifiers));
    VxPlatformHandleLostReleases(pointer);
    VxPlatformHandleMouseMove(VxPointFrom(pointer.position));
}

// The click that closes the popups does nothing else. The window of a button whose menu is open hears its presses
// itself: the menu closes, or stays open, by the button's rules.
bool closesPopups(const VxButtonChanged& press)
{
    // No window at the point counts as outside, so a click elsewhere on the screen closes the
    // popups too.
    VxPlatformWindow* clicked = VxPlatformGetWindowAtPoint(VxPointFrom(press.pointer.position));
    if (clicked && (clicked->getStyle() == VxPlatformWindowStyle::Popup || VxEngineHandlesPressWithMenuOpen(*clicked)))
        return false;
    return VxPlatformCancelPopups();
}

void dispatch(VxPlatformWindow*, const VxPointerMoved& event)
{
    followPointer(event.pointer);
}

void dispatch(VxPlatformWindow*, const VxButtonChanged& event)
{
    // Only the press is swallowed; its release still passes through below.
    if (event.isDown && closesPopups(event))
        return;
    if (event.isDown)
        VxPlatformSyncBackdrop();
    followPointer(event.pointer);
    VxPlatformHandleMousePress(event.button, event.isDown);
}

void dispatch(VxPlatformWindow*, const VxWheelTurned& event)
{
    followPointer(event.pointer);
    VxPlatformHandleMouseScroll(event.horizontal, event.vertical);
}

void dispatch(VxPlatformWindow* window, const VxKeyChanged& event)
{
    // Keys go to the input window that belongs to this one, while entered text goes to the window
    // itself.
    if (window)
        VxPlatformHandleKey(VxPlatformGetInputWindow(*window), event);
}

void dispatch(VxPlatformWindow* window, const VxTextEntered& event)
{
    if (window)
        VxPlatformHandleText(*window, event);
}

void dispatch(VxPlatformWindow* window, const VxWindowReshaped& event)
{
    if (window)
        window->handleReshape(VxRectangleFrom(event.content));
}

void dispatch(VxPlatformWindow* window, VxWindowChange change)
{
    if (window == nullptr)
        return;
    VxPlatformWindow& receiver = VxPlatformGetInputWindow(*window);
    // If another window takes the input for this one, the focus is handed on to it and this window
    // is not told. The loss of a focus that the window does not have is ignored.
    if (change == VxWindowChange::Focused && &receiver != window)
        receiver.focus();
    else if (change != VxWindowChange::Unfocused || window->isFocused())
        window->handleChange(change);
}

void dispatch(VxPlatformWindow* window, const VxViewFocused& event)
{
    if (window)
        VxEngineHandleViewFocusSwitched(*window, event.viewId);
}

void dispatch(VxPlatformWindow*, VxDesktopChange change)
{
    if (change == VxDesktopChange::ScreensChanged)
        return VxEngineHandleScreenParametersChanged();
    const bool isActive = change == VxDesktopChange::Activated;
    // Vxappisactive is set by the suspend and resume handlers, so a second Activated in a row ends
    // here and Resume is sent once.
    if (isActive == Vxappisactive)
        return;
    // Popups and palettes are dealt with before the message goes out, so its handlers find the
    // windows already in their new state.
    if (!isActive)
        VxPlatformCancelPopups();
    VxPlatformHidePalettes(!isActive);
    isActive ? VxEngineHandleApplicationResume() : VxEngineHandleApplicationSuspend();
}

void dispatch(VxPlatformWindow*, const VxMenuOpened& event)
{
    VxEngineHandleMenubarOpened(event.index);
}

void dispatch(VxPlatformWindow*, const VxMenuChosen& event)
{
    VxEngineHandleMenubarChosen(event.path);
}

void dispatch(VxPlatformWindow* window, const VxDragCrossed& event)
{
    if (window == nullptr)
        return;
    VxPlatformHandleModifiersChanged(VxPlatformMapModifierFlags(event.modifiers));
    // A handler may have closed the window.
    const auto answer = [window](void (VxWindowPeer::*reply)(uint32_t), uint32_t action) {
        if (VxWindowPeer* peer = window->getPeer())
            (peer->*reply)(action);
    };
    switch (event.phase) {
    // The result of Enter is dropped, because the Move that follows at once gives the answer; the
    // drag is answered once and not twice.
    case VxDragPhase::Enter: (void)VxEngineHandleDragEnter(*window); [[fallthrough]];
    case VxDragPhase::Move:
        answer(&VxWindowPeer::answerDrag, VxEngineHandleDragMove(*window, VxPointFrom(event.position)));
        break;
    case VxDragPhase::Leave: VxEngineHandleDragLeave(*window); break;
    case VxDragPhase::Drop: answer(&VxWindowPeer::finishDrop, VxEngineHandleDragDrop(*window)); break;
    }
}

} // namespace

// Returns true if anything was done, so a caller can repeat until it gets false.
bool VxPlatformDispatchEvent()
{
    for (const VxOwnedWindow& window : VxPlatformWindow::all())
        window->update();
    // Mouse work that is due counts as an event of its own. The queue is left alone, and its first
    // event waits for the next call.
    if (VxPlatformHandleMouseSync())
        return true;

    const std::optional<VxBackendEvent> event = Vxinputqueue.take();
    if (!event)
        return false;
    if (event->time != 0)
        eventTime = event->time;
    // The window outlives the event, even when a handler destroys its stack.
    const VxOwnedWindow window = VxOwnedWindow::retained(VxPlatformWindow::forPeer(event->window));
    // The type of the event picks the overload, so a new kind of event needs a dispatch of its
    // own. The window is null for events whose window was forgotten, which is why the overloads
    // that use it check first.
    std::visit([&](const auto& what) { dispatch(window.get(), what); }, event->what);
    return true;
}

uint32_t VxPlatformGetEventTime()
{
    return eventTime;
}
