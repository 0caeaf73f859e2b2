// The engine's side of what happens to the application and its windows.

#include "engine/controls/button/button.h"
#include "engine/core/defined_above/screen_device.h"
#include "engine/core/global_names.h"
#include "engine/core/input_state.h"
#include "engine/objects/card.h"
#include "engine/objects/control.h"
#include "engine/objects/dispatcher.h"
#include "engine/objects/stack/stack.h"
#include "engine/program/run_loop.h"
#include "platform/desktop/backdrop.h"
#include "platform/desktop/engine_handlers.h"
#include "platform/windows/platform_window.h"

namespace {

// Runs the action on the stack of the window and keeps the stack pinned meanwhile, so an action
// may close it. A window without a stack is passed over silently.
template<typename Action>
void withStackOf(VxPlatformWindow& window, Action action)
{
    if (VxStack* stack = Vxdispatcher->findStackForWindow(&window)) {
        const VxObjectPin pin(*stack);
        action(*stack);
    }
}

// Closes without a close request, for windows that the system or a click has already dismissed.
// checkDestroy comes last because it may end the stack, so callers must hold a pin, as withStackOf
// does.
void closeUnasked(VxStack& stack)
{
    if (!stack.isOpen())
        return;
    stack.focusOut();
    stack.close();
    stack.checkDestroy();
}

} // namespace

void VxEngineHandleApplicationSuspend()
{
    // Suspend is sent before the flag falls, and Resume after it rises, so handlers of both
    // messages find Vxappisactive true.
    VxEngineSendToDefaultCard(VxNames::Suspend);
    Vxappisactive = false;
}

void VxEngineHandleApplicationResume()
{
    Vxappisactive = true;
    VxEngineSendToDefaultCard(VxNames::Resume);
}

void VxEngineHandleScreenParametersChanged()
{
    Vxscreen->refreshDisplays();
    // The message is delayed and not sent at once. The displays are refreshed before it is queued,
    // so its handler sees the new ones.
    if (Vxdefaultstack)
        Vxscreen->delayMessage(Vxdefaultstack->ensureCurrentCard(), VxNames::DesktopChanged);
}

void VxEngineHandleWindowCloseRequest(VxPlatformWindow& window)
{
    Vxdispatcher->windowCloseRequest(&window);
}

void VxEngineHandleWindowCancel(VxPlatformWindow& window)
{
    withStackOf(window, closeUnasked);
}

void VxEngineHandleWindowPopupCancel(VxPlatformWindow& window)
{
    withStackOf(window, [](VxStack& stack) {
        // Closing the menu may close the stack too. closeUnasked then finds it no longer open and
        // returns.
        Vxdispatcher->closeActiveMenu();
        closeUnasked(stack);
    });
}

// True only if the active menu is a button that shows its menu and sits in this very window.
// Presses there are then left to the button.
bool VxEngineHandlesPressWithMenuOpen(VxPlatformWindow& window)
{
    VxButton* button = VxButton::from(Vxdispatcher->getActiveMenu());
    return button && button->getState(VxButtonState::MenuShown) && button->getStackWindow() == &window;
}

void VxEngineHandleWindowReshape(VxPlatformWindow& window)
{
    withStackOf(window, [&](VxStack& stack) {
        // The scale is set first, so that the geometry is synced under the new one.
        stack.setBackingScale(static_cast<float>(window.getBackingScale()));
        stack.syncWindowGeometry(true);
    });
}

// The stack may correct the size, which the lambda writes back through its reference. Without a
// stack the proposed size is returned as it came.
VxWindowSize VxEngineHandleWindowConstrain(VxPlatformWindow& window, VxWindowSize size)
{
    withStackOf(window, [&](VxStack& stack) {
        const VxStackSize allowed = stack.constrainSize({size.width, size.height});
        size = {allowed.width, allowed.height};
    });
    return size;
}

void VxEngineHandleWindowRedraw(VxPlatformWindow& window, VxPlatformSurface& surface, VxGRegionRef region)
{
    if (Vxbackdrop.isBackdropWindow(window))
        Vxbackdrop.draw(surface, region);
    else
        withStackOf(window, [&](VxStack& stack) { stack.handleWindowRedraw(surface, region); });
}

void VxEngineHandleWindowIconify(VxPlatformWindow& window)
{
    withStackOf(window, [](VxStack& stack) { stack.iconify(); });
}

void VxEngineHandleWindowUniconify(VxPlatformWindow& window)
{
    withStackOf(window, [](VxStack& stack) { stack.uniconify(); });
}

void VxEngineHandleWindowFocus(VxPlatformWindow& window)
{
    Vxdispatcher->windowFocus(&window);
}

void VxEngineHandleWindowUnfocus(VxPlatformWindow& window)
{
    Vxdispatcher->windowUnfocus(&window);
}

void VxEngineHandleViewFocusSwitched(VxPlatformWindow& window, uint32_t viewId)
{
    withStackOf(window, [&](VxStack& stack) {
        VxCard& card = stack.ensureCurrentCard();
        const VxObjectPin pin(card);
        // Id 0 gives the focus to the card itself. The id of a control on the card focuses that
        // control, and an id that is not found takes the focus from the card.
        if (viewId == 0)
            card.focusIn();
        else if (VxControl* control = card.getObjectById(viewId, VxObjectType::Control))
            stack.setFocus(control);
        else
            card.focusOut();
    });
}
