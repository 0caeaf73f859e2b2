// Events from the platform, on their way to a stack or to the object whose menu is open.

#include "engine/core/global_names.h"
#include "engine/core/input_state.h"
#include "engine/objects/card.h"
#include "engine/objects/dispatcher.h"
#include "engine/objects/stack/stack.h"
#include "engine/objects/stack/stack_list.h"

namespace {

// Pins the receiver, which the handlers of the event may delete.
template<typename Event>
void deliver(VxObject* receiver, Event event)
{
    // An event for a window without a stack, with no menu open, ends here.
    if (receiver == nullptr)
        return;
    const VxObjectPin pin(*receiver);
    event(*receiver);
}

// A modal dialog in front blocks every other window, a sheet only the one that it hangs from.
bool isBlocked(const VxStack& stack)
{
    // The first stack in the list that matches decides. With two modal stacks A and B in that
    // order, A gets its events, while B is blocked unless A is its parent.
    for (const auto& other : Vxstacks.snapshot()) {
        if (other == &stack && stack.getMode() == VxStackMode::Modal)
            return false;
        if (other->getMode() == VxStackMode::Modal && stack.getParentStack() != other.get())
            return true;
        if (other->getMode() == VxStackMode::Sheet && other->getParentStack() == &stack)
            return true;
    }
    return false;
}

} // namespace

// Asks the current card first, so a handler of the message can keep the window open: the stack
// closes only if the status lets the message continue.
void VxStackDispatcher::windowCloseRequest(VxPlatformWindow* window)
{
    VxStack* stack = findStackForWindow(window);
    if (stack == nullptr || isBlocked(*stack))
        return;
    // The handler and the closing steps can delete the stack, which is used up to the last line.
    const VxObjectPin pin(*stack);
    if (!VxExecStatusContinues(stack->ensureCurrentCard().sendMessage(VxNames::CloseStackRequest)))
        return;
    stack->focusOut();
    stack->close();
    stack->checkDestroy();
}

void VxStackDispatcher::windowFocus(VxPlatformWindow* window)
{
    deliver(findStackForWindow(window), [](VxObject& stack) { stack.focusIn(); });
}

void VxStackDispatcher::windowUnfocus(VxPlatformWindow* window)
{
    deliver(findStackForWindow(window), [](VxObject& stack) { stack.focusOut(); });
}

// Mnemonics are underlined only while the Option key is down.
void VxStackDispatcher::setOptionKeyDown(bool down)
{
    // Returns if nothing changed, so a repeating key does not redraw every stack again and again.
    if (std::exchange(m_redrawnForOptionKey, down) == down)
        return;
    for (const auto& stack : Vxstacks.snapshot())
        stack->redrawAll();
}

// An open menu gets the key in place of the window's stack. A mnemonic is tried only if no menu
// was open, nothing handled the key and Option was down.
bool VxStackDispatcher::windowKeyDown(VxPlatformWindow* window, VxStringRef text, uint32_t key)
{
    // Read before the event is delivered, so that the mnemonic check below rests on the state at
    // the key press.
    const bool withOption = (Vxmodifierstate & VxModifiers::Option) != 0;
    if (withOption)
        setOptionKeyDown(true);

    VxObject* menu = getActiveMenu();
    bool handled = false;
    deliver(menu ? menu : findStackForWindow(window),
            [&](VxObject& receiver) { handled = receiver.keyDown(text, key); });
    // From here menu is only compared with null, because its object may have been deleted by the
    // handler.
    if (handled || menu || !withOption)
        return handled;

    VxControl* button = Vxstacks.findMenuMnemonic(key);
    if (button)
        button->activateByKey(key);
    return button != nullptr;
}

void VxStackDispatcher::windowKeyUp(VxPlatformWindow* window, VxStringRef text, uint32_t key)
{
    // The release of any key ends the underlining if Option is no longer down by then.
    if ((Vxmodifierstate & VxModifiers::Option) == 0)
        setOptionKeyDown(false);
    deliver(menuOr(findStackForWindow(window)), [&](VxObject& receiver) { receiver.keyUp(text, key); });
}

// While a menu is open it gets the events of every window. The result is null if there is neither
// menu nor stack, which deliver accepts.
VxObject* VxStackDispatcher::menuOr(VxStack* stack) const
{
    return m_activeMenu ? m_activeMenu.get() : stack;
}

void VxStackDispatcher::windowMouseMove(VxStack* stack, VxPoint point)
{
    // The point is converted by the stack of the window even if a menu receives it. Without a
    // stack it stays in window coordinates.
    if (stack)
        point = stack->windowToStack(point);
    deliver(menuOr(stack), [&](VxObject& receiver) { receiver.mouseMove(point.x, point.y); });
}

void VxStackDispatcher::windowMouseDown(VxStack* stack, uint16_t button)
{
    if (!m_activeMenu && !m_isDragSource)
        resetDrag();
    deliver(menuOr(stack), [&](VxObject& receiver) { receiver.mouseDown(button); });
}

void VxStackDispatcher::windowMouseUp(VxStack* stack, uint16_t button)
{
    deliver(menuOr(stack), [&](VxObject& receiver) { receiver.mouseUp(button, false); });
}
