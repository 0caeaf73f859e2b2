#include "engine/program/input_events.h"

#include "engine/controls/field/field.h"
#include "engine/core/defined_above/screen_device.h"
#include "engine/core/engine_state.h"
#include "engine/core/global_names.h"
#include "engine/core/input_state.h"
#include "engine/core/settings/input.h"
#include "engine/core/util/scoped_value.h"
#include "engine/objects/card.h"
#include "engine/objects/control.h"
#include "engine/objects/current_controls.h"
#include "engine/objects/dispatcher.h"
#include "engine/objects/stack/stack.h"
#include "foundation/string.h"

#include <cstdlib>

namespace {

constexpr uint32_t kSecondClick = 1;
constexpr uint32_t kThirdClick = 2;

uint32_t repeatedClicks = 0;
uint32_t lastReleaseTime = 0;

// An open menu takes the mouse and the keys from every stack.
VxObject* menuOr(VxStack* stack)
{
    VxObject* menu = Vxdispatcher->getActiveMenu();
    return menu ? menu : stack;
}

VxObject* mouseTargetFor(const VxStack& stack)
{
    return menuOr(&stack == Vxmousestack ? Vxmousestack : nullptr);
}

void deliver(VxStack& stack, const VxMouseFocusEvent& event)
{
    if (event.hasEntered) {
        if (std::exchange(Vxmousestack, &stack) != &stack)
            stack.mouseEnter();
        menuOr(&stack)->mouseMove(Vxmousex, Vxmousey);
    } else if (&stack == Vxmousestack) {
        stack.mouseLeave();
        Vxmousestack = nullptr;
    }
}

void countClick(const VxMousePressEvent& event)
{
    const uint16_t buttonBit = event.button >= 0 && event.button < kVxMouseButtonCount ? 1 << event.button : 0;
    if (event.state != VxMousePressState::Pressed) {
        Vxbuttonstate &= ~buttonBit;
        lastReleaseTime = event.time;
        return;
    }
    Vxbuttonstate |= buttonBit;
    const bool repeatsLastClick = event.time - lastReleaseTime < Vxdoubleclickinterval &&
                                  std::abs(Vxclickx - Vxmousex) < Vxdoubleclickdelta &&
                                  std::abs(Vxclicky - Vxmousey) < Vxdoubleclickdelta;
    repeatedClicks = repeatsLastClick ? repeatedClicks + 1 : 0;
}

void releaseElsewhere(VxObject& target, uint16_t button)
{
    repeatedClicks = 0;
    Vxtripleclick = false;
    {
        const VxScopedValue silence(Vxlockmessages, true);
        target.mouseUp(button, false);
    }
    target.sendMessageWithNumbers(VxNames::MouseRelease, {button});
}

void deliver(VxStack& stack, const VxMousePressEvent& event)
{
    VxObject* target = mouseTargetFor(stack);
    if (!target)
        return;
    const VxObjectPin pin(*target);

    countClick(event);
    Vxeventtime = event.time;
    Vxmodifierstate = event.modifiers;
    Vxclickx = Vxmousex;
    Vxclicky = Vxmousey;
    Vxclickstack = Vxmousestack;

    const uint16_t button = static_cast<uint16_t>(event.button) + 1;
    const bool isDouble = repeatedClicks == kSecondClick;
    switch (event.state) {
    case VxMousePressState::Pressed:
        Vxtripleclick = repeatedClicks == kThirdClick;
        isDouble ? target->doubleDown(button) : target->mouseDown(button);
        break;
    case VxMousePressState::Released: isDouble ? target->doubleUp(button) : target->mouseUp(button, false); break;
    case VxMousePressState::ReleasedElsewhere: releaseElsewhere(*target, button); break;
    }
}

void deliver(VxStack& stack, const VxMousePositionEvent& event)
{
    VxObject* target = mouseTargetFor(stack);
    if (!target)
        return;
    const VxObjectPin pin(*target);
    Vxeventtime = event.time;
    Vxmodifierstate = event.modifiers;
    const VxPoint point = (Vxmousestack ? *Vxmousestack : stack).windowToStack(event.point);
    Vxmousex = point.x;
    Vxmousey = point.y;
    target->mouseMove(point.x, point.y);
}

void deliver(VxStack& stack, const VxKeyFocusEvent& event)
{
    event.isGained ? stack.focusIn() : stack.focusOut();
}

void deliver(VxStack& stack, const VxKeyPressEvent& event)
{
    VxObject& receiver = *menuOr(&stack);
    const VxObjectPin pin(receiver);
    Vxmodifierstate = event.modifiers;
    const VxOwnedString text = VxStringFromUTF16({&event.character, event.character ? 1u : 0u});
    receiver.keyDown(text, event.keyCode);
    receiver.keyUp(text, event.keyCode);
}

// The composed text stands in the field that has the keyboard focus, and the input method's window below its caret.
void deliver(VxStack& stack, const VxCompositionEvent& event)
{
    VxField* field = Vxactivefield.get();
    if (!field || field->getStack() != &stack || field->isTextLocked())
        return;
    const VxObjectPin pin(*field);
    if (event.isComposing) {
        field->startComposition();
        if (VxStringIsEmpty(event.text))
            field->endComposition(true, false);
        else
            field->insertText(event.text);
        field->setCompositionCaretOffset(event.caret);
    } else {
        field->endComposition(true, false);
        field->insertText(event.text);
    }
    if (Vxcaret.field == field)
        Vxscreen->setTextInputPosition(
            stack.stackToWindow(VxUtilMakePoint(Vxcaret.rects[0].x, Vxcaret.rects[0].bottom())));
}

} // namespace

void VxInputEventDeliver(VxStack& stack, const VxInputEvent& event)
{
    const VxObjectPin pin(stack);
    std::visit([&](const auto& input) { deliver(stack, input); }, event);
}
