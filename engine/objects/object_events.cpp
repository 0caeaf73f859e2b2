// What every object does with a key, with the mouse while one of its menus is open, and with the help tool.

#include "engine/core/defined_above/screen_device.h"
#include "engine/core/global_names.h"
#include "engine/core/input_state.h"
#include "engine/core/settings/input.h"
#include "engine/core/settings/paint.h"
#include "engine/core/util/scoped_value.h"
#include "engine/objects/card.h"
#include "engine/objects/dispatcher.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/object_keys.h"
#include "engine/objects/stack/stack.h"
#include "engine/objects/stack/stack_list.h"
#include "foundation/string.h"

#include <cstdlib>

namespace {

// One below F1, so that the subtraction in offerKey numbers the keys from 1: F1 gives 1, not 0.
constexpr uint32_t kFirstFunctionKey = VxKeys::F1 - 1;

// Normal alone counts as handled; with any other status the caller goes on to its next step.
bool isHandled(VxExecStatus status)
{
    return status == VxExecStatus::Normal;
}

VxExecStatus sendText(VxObject& object, VxNameRef message, VxStringRef text)
{
    return object.sendMessageWithValues(message, {text});
}

VxExecStatus sendWord(VxObject& object, VxNameRef message, const char* word)
{
    return sendText(object, message, VxStringFromNative(word));
}

VxExecStatus sendCode(VxObject& object, VxNameRef message, uint32_t key)
{
    return sendText(object, message, VxStringFormatted("%u", key));
}

bool hasCommand()
{
    return (Vxmodifierstate & VxModifiers::Command) != 0;
}

// The parameter of "keyDown" and its siblings: the code of a key that types no character, else the character.
VxOwnedString characterParameter(VxStringRef text, uint32_t key)
{
    const bool isCodeKey = key >= 256 && key <= 0xFFFFFF && (key < VxKeys::KeypadFirst || key > VxKeys::KeypadLast);
    if (isCodeKey)
        return VxStringFormatted("%u", key);
    // With Command held, the character is built from the key code and not taken from text: key 99
    // gives "c" whatever text holds. If the string can't be created, text is used after all.
    if (hasCommand() && key < 256) {
        const char16_t character = static_cast<char16_t>(key);
        VxOwnedString single;
        if (VxStringCreateWithChars(&character, 1, single.out()))
            return single;
    }
    return VxRetained(text);
}

bool sendCharacterMessage(VxObject& object, VxStringRef text, uint32_t key)
{
    const VxOwnedString parameter = characterParameter(text, key);
    // At most one message goes out, and Command wins over Option, which wins over Control. With
    // none of them held and an empty text nothing is sent, and the key stays unhandled.
    VxExecStatus status = VxExecStatus::NotHandled;
    if (hasCommand())
        status = sendText(object, VxNames::CommandKeyDown, parameter);
    else if (Vxmodifierstate & VxModifiers::Option)
        status = sendText(object, VxNames::OptionKeyDown, parameter);
    else if (Vxmodifierstate & VxModifiers::Control)
        status = sendText(object, VxNames::ControlKeyDown, parameter);
    else if (!VxStringIsEmpty(text))
        status = sendText(object, VxNames::KeyDown, text);
    return isHandled(status);
}

// The message that names the key, or else the one of the character that it types.
bool sendKeyMessage(VxObject& object, VxStringRef text, uint32_t key)
{
    const auto send = [&](VxNameRef message) { return isHandled(object.sendMessage(message)); };
    const bool hasShift = (Vxmodifierstate & VxModifiers::Shift) != 0;
    switch (key) {
    case VxKeys::BackSpace:
        return send(Vxmodifierstate & VxModifiers::Option ? VxNames::UndoKey : VxNames::BackspaceKey);
    case VxKeys::Tab:
        // A script that handles tabKey keeps the focus where it is. Otherwise the focus moves, yet
        // the result is false, so offerKey still goes through its later steps.
        if (isHandled(object.sendMessage(VxNames::TabKey)))
            return true;
        if (VxStack* stack = object.getStack()) {
            VxCard& card = stack->ensureCurrentCard();
            hasShift ? card.focusPrevious(false) : card.focusNext(false);
        }
        return false;
    case VxKeys::Return: return send(VxNames::ReturnKey);
    case VxKeys::KeypadEnter: return send(VxNames::EnterKey);
    case VxKeys::Escape: return send(VxNames::EscapeKey);
    case VxKeys::Left:
    case VxKeys::Up:
    case VxKeys::Right:
    case VxKeys::Down: {
        // Indexed by the distance from Left, so the four key codes have to be consecutive and in
        // this order: Up is at distance 1 and gives "up".
        static constexpr const char* kWords[] = {"left", "up", "right", "down"};
        return isHandled(sendWord(object, VxNames::ArrowKey, kWords[key - VxKeys::Left]));
    }
    case VxKeys::Insert:
        if (hasCommand())
            return send(VxNames::CopyKey);
        // Insert without Command or Shift sends nothing and counts as unhandled.
        return hasShift && send(VxNames::PasteKey);
    case VxKeys::Delete: return send(hasShift ? VxNames::CutKey : VxNames::DeleteKey);
    case VxKeys::Copy: return send(VxNames::CopyKey);
    case VxKeys::Cut: return send(VxNames::CutKey);
    case VxKeys::Paste: return send(VxNames::PasteKey);
    case VxKeys::Undo: return send(VxNames::UndoKey);
    case VxKeys::Help: return send(VxNames::Help);
    default: return sendCharacterMessage(object, text, key);
    }
}

bool sendEditingShortcut(VxObject& object, uint32_t key)
{
    // Comes after the key's own messages and the accelerators, so a script that handles
    // commandKeyDown for "c" prevents the copyKey message. Both cases are listed because the key
    // code may arrive as either letter.
    if (Vxemacskeybindings || !hasCommand())
        return false;
    switch (key) {
    case 'C':
    case 'c': return isHandled(object.sendMessage(VxNames::CopyKey));
    case 'V':
    case 'v': return isHandled(object.sendMessage(VxNames::PasteKey));
    case 'X':
    case 'x': return isHandled(object.sendMessage(VxNames::CutKey));
    case 'Z':
    case 'z': return isHandled(object.sendMessage(VxNames::UndoKey));
    default: return false;
    }
}

} // namespace

bool VxObject::offerKey(VxStringRef text, uint32_t key)
{
    // Held to the end because the messages below run script handlers, and the object is still used
    // after each of them.
    const VxObjectPin pin(*this);
    if (isHandled(sendCode(*this, VxNames::RawKeyDown, key)))
        return true;

    bool handled;
    if (key >= VxKeys::F1 && key <= VxKeys::F35) {
        if (isHandled(sendCode(*this, VxNames::FunctionKey, key - kFirstFunctionKey)))
            return true;
        if (key == VxKeys::F1 && isHandled(sendText(*this, VxNames::Help, text)))
            return true;
        handled = sendCharacterMessage(*this, text, key);
    } else {
        handled = sendKeyMessage(*this, text, key);
    }
    if (handled)
        return true;

    // Shift doesn't count here: a Shift-A goes past the accelerators like any typed letter, while
    // Command-A or a key code from 256 up is offered to them.
    const bool isPlainTyping =
        key < 256 && (Vxmodifierstate & (VxModifiers::Command | VxModifiers::Option | VxModifiers::Control)) == 0;
    if (!isPlainTyping && Vxstacks.handleAcceleratorKey(key))
        return true;
    if (sendEditingShortcut(*this, key))
        return true;

    // The open menu is a global shared by all objects, so the object's own MenuOpen bit is needed
    // as well to tell that the menu belongs to it.
    if (!getState(VxObjectState::MenuOpen) || !Vxopenmenustack)
        return false;
    if (key == ' ' || key == VxKeys::Return || key == VxKeys::KeypadEnter) {
        // The item with the focus takes the key before the menu closes.
        const VxHandleOf<VxStack> menu = Vxopenmenustack;
        VxOwnedString picked;
        uint16_t number = 0;
        menu->menuKeyDown(text, key, picked, number);
        closeMenu(false, true);
        // Sent once the menu is closed, so a choice by key ends with the same message as a left
        // click. Escape, below, closes the menu without it.
        sendMessageWithNumbers(VxNames::MouseUp, {VxMouseButton::Left});
        return true;
    }
    if (key == VxKeys::Escape) {
        closeMenu(true, true);
        return true;
    }
    if (key >= 256 || Vxopenmenustack->findMnemonic(key) == nullptr)
        return false;
    VxControl* item = Vxopenmenustack->findMnemonic(key);
    // Closing the menu may take the item with it, so the item is held by a handle and activated
    // only if the handle still leads to it afterwards.
    const VxObjectHandle itemHandle = item;
    closeMenu(false, true);
    if (itemHandle)
        static_cast<VxControl*>(itemHandle.get())->activateByKey(key);
    sendMessageWithNumbers(VxNames::MouseUp, {VxMouseButton::Left});
    return true;
}

bool VxObject::keyUp(VxStringRef text, uint32_t key)
{
    const VxObjectPin pin(*this);
    if (isHandled(sendCode(*this, VxNames::RawKeyUp, key)))
        return true;
    // Relies on the arrow codes lying together from Left to Down. Arrow keys get rawKeyUp but no
    // keyUp.
    const bool isArrow = key >= VxKeys::Left && key <= VxKeys::Down;
    if (isArrow || VxStringIsEmpty(text))
        return false;
    // The first character decides for the whole text: codes 0 to 31 and 127 send no keyUp, so a
    // text starting with a tab (9) stops here, while a space (32) goes through.
    const char16_t first = VxStringGetCharAtIndex(text, 0);
    if (first == 127 || first < 32)
        return false;
    return isHandled(sendText(*this, VxNames::KeyUp, text));
}

// Menus

bool VxObject::attachMenu(VxStack& menu)
{
    // One menu can be open at a time in the whole engine. A refusal leaves all state untouched;
    // after success, closeMenu is what undoes the pointer grab, the active menu, the state bit and
    // the depth.
    if (Vxopenmenustack)
        return false;
    Vxopenmenustack = &menu;
    if (VxStack* stack = getStack())
        Vxscreen->grabPointer(stack->getWindow());
    Vxdispatcher->setActiveMenu(*this);
    setState(VxObjectState::MenuOpen, true);
    ++Vxmenudepth;
    Vxmenuobject = this;
    // Kept in the coordinates of the object's own stack, the same ones in which mouseUp measures
    // how far the pointer has moved.
    const VxPoint start = pointerInOwnStack({Vxmousex, Vxmousey});
    Vxmenustartx = start.x;
    Vxmenustarty = start.y;
    return true;
}

VxPoint VxObject::pointerInOwnStack(VxPoint given) const
{
    const VxStack* own = getStack();
    if (Vxmousestack == nullptr || own == nullptr || Vxmousestack == own)
        return given;
    return VxStack::convertPoint(*Vxmousestack, *own, {Vxmousex, Vxmousey});
}

namespace {

// A point of the owner's stack in the coordinates of a menu. Once the click that opened a menu is over, the pointer
// is no longer held by the owner's window, and reaches the menu's own window as it goes over it.
VxPoint toMenu(const VxObject& owner, const VxStack& menu, int16_t x, int16_t y)
{
    const VxStack* from = owner.getStack();
    const VxPoint own = owner.pointerInOwnStack({x, y});
    // Goes by way of the owner's stack, because the pointer may be over a third window. An owner
    // without a stack passes the point on unconverted.
    return from ? VxStack::convertPoint(*from, menu, own) : own;
}

// The cascade button under the mouse in a menu, or null.
VxControl* cascadeUnderMouse(VxStack& menu)
{
    VxControl* control = menu.ensureCurrentCard().getMouseControl();
    return control && control->getCascadeMenu() ? control : nullptr;
}

bool isInCard(VxStack& stack, VxPoint point)
{
    return VxUtilRectContainsPoint(stack.ensureCurrentCard().getRect(), point.x, point.y);
}

} // namespace

bool VxObject::mouseMove(int16_t x, int16_t y)
{
    if (!getState(VxObjectState::MenuOpen) || !Vxopenmenustack)
        return false;
    VxStack& menu = *Vxopenmenustack.get();
    // The menu is pinned because handling the move can run code that closes it and resets the
    // global.
    const VxObjectPin pin(menu);
    const VxPoint point = toMenu(*this, menu, x, y);
    menu.mouseMove(point.x, point.y);
    return true;
}

bool VxObject::mouseDown(uint16_t button)
{
    if (!getState(VxObjectState::MenuOpen) || !Vxopenmenustack)
        return false;
    VxStack* menu = Vxopenmenustack.get();
    const VxObjectPin pin(*menu);
    const VxPoint point = toMenu(*this, *menu, Vxmousex, Vxmousey);
    // The tested point lies one up and one left of the pointer, so with a card that starts at 0, a
    // press at (0, 0) is tested as (-1, -1) and falls outside.
    if (isInCard(*menu, VxUtilMakePoint(point.x - 1, point.y - 1))) {
        setState(VxObjectState::MousePressed, true);
        menu->mouseDown(button);
        return true;
    }
    // Follows the chain of cascades under the mouse, from each menu to its submenu, until one
    // contains the pointer or no cascade is left. A press found in a submenu is only marked as
    // pressed and not passed on from here.
    while (VxControl* cascade = cascadeUnderMouse(*menu)) {
        VxStack* submenu = cascade->getCascadeMenu();
        if (submenu == nullptr)
            break;
        if (isInCard(*submenu, toMenu(*this, *submenu, Vxmousex, Vxmousey))) {
            setState(VxObjectState::MousePressed, true);
            return true;
        }
        menu = submenu;
    }
    // The press lies outside the menu and the submenus that were followed. It closes the menu, and
    // the false result tells the caller that the press itself was not used up.
    closeMenu(false, true);
    setState(VxObjectState::MousePressed, false);
    return false;
}

bool VxObject::mouseUp(uint16_t button, bool)
{
    if (!getState(VxObjectState::MenuOpen) || !Vxopenmenustack)
        return false;
    // The press that opened the menu ends here either way: only a press inside the menu counts as pressed from now
    // on. Left pressed, the object would take the pointer's move onto the menu, or a click elsewhere that closes
    // the menu, as the end of a press outside it.
    setState(VxObjectState::MousePressed, false);
    // A release close to where the menu opened leaves it open, so a plain click opens a menu that
    // stays. With a delta of 4 and a start at (100, 50), a release at (103, 52) keeps it, while
    // one at (104, 50) goes on to pick.
    const VxPoint pointer = pointerInOwnStack({Vxmousex, Vxmousey});
    if (std::abs(pointer.x - Vxmenustartx) < Vxdoubleclickdelta &&
        std::abs(pointer.y - Vxmenustarty) < Vxdoubleclickdelta)
        return true;
    VxStack& menu = *Vxopenmenustack.get();
    const VxObjectPin pin(menu);
    if (VxControl* cascade = cascadeUnderMouse(menu)) {
        // The cascade is a control of the menu and needs its own pin, since its mouseUp can run
        // handlers.
        const VxObjectPin cascadePin(*cascade);
        cascade->mouseUp(button, false);
        closeMenu(true, true);
        return true;
    }
    // The item under the mouse gets the release, as in any other stack; a button there that the press never reached
    // (the pointer was dragged onto it from where the menu opened) takes it as a click too.
    VxOwnedString picked;
    uint16_t number = 0;
    {
        // The inner block limits the flag to the pick itself, so it has its former value again
        // when closeMenu runs.
        const VxScopedValue picking(Vxmenugesture.pickInProgress, true);
        menu.menuMouseUp(button, toMenu(*this, menu, Vxmousex, Vxmousey), picked, number);
    }
    closeMenu(true, true);
    return true;
}

void VxObject::closeMenu(bool killFocus, bool close)
{
    if (!getState(VxObjectState::MenuOpen))
        return;
    const VxObjectPin pin(*this);
    Vxscreen->ungrabPointer();
    // Cleared before anything that can call back into this object: a nested closeMenu then returns
    // at its first test, and the menu isn't closed twice.
    setState(VxObjectState::MenuOpen, false);
    Vxdispatcher->clearActiveMenu();
    redrawIfOpen();
    VxStack* menu = Vxopenmenustack.get();
    // An object that still counts as pressed leaves the menu's focus alone. mouseUp clears
    // MousePressed early, so its own closing normally gets here.
    if (menu && killFocus && !getState(VxObjectState::MousePressed)) {
        menu->setState(VxObjectState::KeyboardFocus, true);
        menu->focusOut();
    }
    if (menu) {
        // The submenu goes first, because the cascade is found through the current card of a menu
        // that is still open.
        if (VxControl* cascade = cascadeUnderMouse(*menu))
            cascade->closeMenu(killFocus, close);
        if (close)
            menu->close();
    }
    Vxopenmenustack.reset();
    // The test keeps the unsigned or signed depth alike from dropping below zero.
    if (Vxmenudepth > 0)
        --Vxmenudepth;
    // Another object may have become the menu object in the meantime, and its entry has to stay.
    if (Vxmenuobject == this)
        Vxmenuobject.reset();
}

void VxObject::sendHelp()
{
    const VxObjectPin pin(*this);
    sendMessage(VxNames::Help);
    // The help tool serves for one use: the former tool returns whether or not a script handled
    // the message, and the cursor is reset after the change so that it can follow the new tool.
    Vxtool = Vxoldtool;
    if (VxStack* stack = getStack())
        stack->resetCursor(true);
}
