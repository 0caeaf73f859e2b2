// The engine's side of the mouse. It goes to the open menu, or else to the stack that the mouse is in.

#include "engine/core/engine_state.h"
#include "engine/core/global_names.h"
#include "engine/core/input_state.h"
#include "engine/core/util/scoped_value.h"
#include "engine/objects/card.h"
#include "engine/objects/control.h"
#include "engine/objects/dispatcher.h"
#include "engine/objects/group.h"
#include "engine/objects/stack/stack.h"
#include "foundation/string.h"
#include "platform/desktop/backdrop.h"
#include "platform/desktop/engine_handlers.h"
#include "platform/input/backend_link.h"

namespace {

// The count of clicks starts at 0, so 1 is the second click of a series and 2 the third.
constexpr uint32_t kSecondClick = 1;
constexpr uint32_t kThirdClick = 2;

// The back end numbers buttons from 0 and the engine from 1: button 0 becomes 1. Vxbuttonstate
// keeps the numbering from 0, so there button 2 is bit 4 although its messages carry 3.
uint16_t engineButton(uint32_t button)
{
    return static_cast<uint16_t>(button + 1);
}

// Null when the mouse in this window is not the engine's concern.
VxStack* listeningStackOf(VxPlatformWindow& window)
{
    // While a menu is open any window with a stack counts, because the menu gets the event in
    // place of that stack.
    VxStack* stack = Vxdispatcher->findStackForWindow(&window);
    return stack == Vxmousestack || Vxdispatcher->getActiveMenu() ? stack : nullptr;
}

// The receiver stays pinned until the event returns, since its handlers may do away with the
// object. A null receiver drops the event.
template<typename Event>
void deliver(VxObject* receiver, Event event)
{
    if (receiver == nullptr)
        return;
    const VxObjectPin pin(*receiver);
    event(*receiver);
}

VxObject* menuOr(VxStack* stack)
{
    VxObject* menu = Vxdispatcher->getActiveMenu();
    return menu ? menu : stack;
}

// The result only says whether the window is the backdrop. It is true even when there is no
// default stack to tell, so that callers stop there in either case.
bool tellOfBackdropClick(VxPlatformWindow& window, VxNameRef message, uint32_t button)
{
    const bool isBackdrop = Vxbackdrop.isBackdropWindow(window);
    if (isBackdrop && Vxdefaultstack)
        Vxdefaultstack->ensureCurrentCard().sendMessageWithNumbers(message, {engineButton(button)});
    return isBackdrop;
}

// An open menu makes no exception here, unlike in listeningStackOf: the wheel works only over the
// window of Vxmousestack. The control under the mouse has the first say, or the card if there is
// none.
void turnWheel(VxPlatformWindow& window, uint32_t key)
{
    if (Vxmousestack == nullptr || Vxdispatcher->findStackForWindow(&window) != Vxmousestack)
        return;
    VxCard& card = Vxmousestack->ensureCurrentCard();
    VxControl* control = card.getMouseControl();
    if (control == nullptr)
        return deliver(&card, [&](VxObject& receiver) { receiver.keyDown(kVxEmptyString, key); });
    const VxObjectPin pin(*control);
    // A false result means that the control made no use of the key, and the groups around it may
    // scroll instead.
    if (!control->keyDown(kVxEmptyString, key))
        VxGroupScrollAroundByWheel(*control, key);
}

} // namespace

void VxEngineHandleModifiersChanged(uint16_t modifiers)
{
    Vxmodifierstate = modifiers;
}

void VxEngineHandleMouseEnter(VxPlatformWindow& window)
{
    VxStack* stack = Vxdispatcher->findStackForWindow(&window);
    // The exchange stores the new stack before the comparison, so mouseEnter already finds it in
    // Vxmousestack. Entering the same stack again sends nothing.
    if (stack == nullptr || std::exchange(Vxmousestack, stack) == stack)
        return;
    const VxObjectPin pin(*stack);
    stack->mouseEnter();
}

void VxEngineHandleMouseLeave(VxPlatformWindow& window)
{
    VxStack* stack = Vxdispatcher->findStackForWindow(&window);
    if (stack == nullptr || stack != Vxmousestack)
        return;
    const VxObjectPin pin(*stack);
    stack->mouseLeave();
    // Cleared only after mouseLeave, whose handlers may still need it. If they have set another
    // stack meanwhile, that one stays.
    if (Vxmousestack == stack)
        Vxmousestack = nullptr;
}

void VxEngineHandleMouseMove(VxPlatformWindow& window, VxPoint point)
{
    const VxStack* stack = listeningStackOf(window);
    if (stack == nullptr)
        return;
    Vxeventtime = VxPlatformGetEventTime();
    point = stack->windowToStack(point);
    Vxmousex = point.x;
    Vxmousey = point.y;
    deliver(menuOr(Vxmousestack), [&](VxObject& target) { target.mouseMove(point.x, point.y); });
}

void VxEngineHandleMouseDown(VxPlatformWindow& window, uint32_t button, uint32_t count)
{
    // The order matters: the backdrop is told first, and a press on it leaves the button and click
    // state below untouched.
    if (tellOfBackdropClick(window, VxNames::MouseDownInBackdrop, button) || !listeningStackOf(window))
        return;
    Vxbuttonstate |= 1 << button;
    Vxeventtime = VxPlatformGetEventTime();
    // The place of the click is that of the last move delivered, as a press brings no point of its
    // own. A move must therefore come before each press.
    Vxclickx = Vxmousex;
    Vxclicky = Vxmousey;
    Vxclickstack = Vxmousestack;
    Vxtripleclick = count == kThirdClick;
    // A first click goes through the dispatcher even with a menu open. Count 1 is a doubleDown;
    // count 2 is a plain mouseDown again, told apart by Vxtripleclick.
    if (count == 0)
        return Vxdispatcher->windowMouseDown(Vxmousestack, engineButton(button));
    deliver(menuOr(Vxmousestack), [&](VxObject& target) {
        count == kSecondClick ? target.doubleDown(engineButton(button)) : target.mouseDown(engineButton(button));
    });
}

// The button is up whoever hears of it: the stack that was pressed may have closed meanwhile.
void VxEngineHandleMouseUp(VxPlatformWindow& window, uint32_t button, uint32_t count)
{
    Vxbuttonstate &= ~(1 << button);
    if (tellOfBackdropClick(window, VxNames::MouseUpInBackdrop, button) || !listeningStackOf(window))
        return;
    Vxeventtime = VxPlatformGetEventTime();
    // Without a recorded press, the stack under the mouse stands in. Otherwise the release goes
    // where the press went, wherever the mouse is now.
    if (Vxclickstack == nullptr)
        Vxclickstack = Vxmousestack;
    deliver(menuOr(Vxclickstack), [&](VxObject& target) {
        count == kSecondClick ? target.doubleUp(engineButton(button)) : target.mouseUp(engineButton(button), false);
    });
}

// Ends a press without a click: mouseUp gets true where an ordinary release passes false. There is
// no fallback to Vxmousestack, so with neither a click stack nor a menu nobody is told.
void VxEngineHandleMouseRelease(VxPlatformWindow& window, uint32_t button, bool silently)
{
    Vxbuttonstate &= ~(1 << button);
    if (!listeningStackOf(window))
        return;
    Vxtripleclick = false;
    // The optional keeps the lock alive to the end of the function, past the delivery. A plain
    // local inside the if would unlock too early.
    std::optional<VxScopedValue<bool>> silence;
    if (silently)
        silence.emplace(Vxlockmessages, true);
    deliver(menuOr(Vxclickstack), [&](VxObject& target) { target.mouseUp(engineButton(button), true); });
}

void VxEngineHandleMouseDrag(VxPlatformWindow& window)
{
    Vxdispatcher->dragStart(&window);
}

void VxEngineHandleMouseScroll(VxPlatformWindow& window, int32_t horizontal, int32_t vertical)
{
    // Only the sign counts, not the distance: vertical 3 with horizontal -1 sends one
    // VerticalPositive key, then one HorizontalNegative.
    if (vertical != 0)
        turnWheel(window, vertical > 0 ? VxWheelKeys::VerticalPositive : VxWheelKeys::VerticalNegative);
    if (horizontal != 0)
        turnWheel(window, horizontal > 0 ? VxWheelKeys::HorizontalPositive : VxWheelKeys::HorizontalNegative);
}
