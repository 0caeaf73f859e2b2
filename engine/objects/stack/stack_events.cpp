// The mouse and the keyboard in the window of a stack. Most of it goes to the current card, which finds the control
// that it is for; the stack adds what belongs to a window: the focus among the stacks, the keys that work on any card,
// the cursor and "idle".

#include "engine/controls/field/field.h"
#include "engine/controls/image/image.h"
#include "engine/core/defined_above/screen_device.h"
#include "engine/core/global_names.h"
#include "engine/core/input_state.h"
#include "engine/core/settings/appearance.h"
#include "engine/core/settings/input.h"
#include "engine/core/settings/paint.h"
#include "engine/core/tool_id.h"
#include "engine/exec/pasteboard.h"
#include "engine/objects/card.h"
#include "engine/objects/card/card_list.h"
#include "engine/objects/current_controls.h"
#include "engine/objects/cursor.h"
#include "engine/objects/dispatcher.h"
#include "engine/objects/editing/selection_list.h"
#include "engine/objects/editing/undo_list.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/object_keys.h"
#include "engine/objects/stack/stack.h"
#include "engine/objects/stack/stack_list.h"
#include "foundation/string.h"

namespace {

// Relies on the order of the modes: those after Sheet do not navigate by arrow keys.
bool isNavigable(const VxStack& stack)
{
    return stack.getMode() <= VxStackMode::Sheet && Vxnavigationarrows;
}

// False when there is no such card or when setCard refuses, so the key then counts as not handled.
bool goToCard(VxStack& stack, VxChunkType position)
{
    VxStack& target = *stack.getStack();
    VxCard* card = target.getCardByPosition(position);
    return card && target.setCard(*card);
}

// With toEnd just the sign of steps matters. The result tells whether there are recent cards, not
// whether the card changed.
bool goRecent(int32_t steps, bool toEnd)
{
    if (Vxrecentcards.peek(0) == nullptr)
        return false;
    if (toEnd)
        Vxrecentcards.goEnd(steps < 0);
    else
        Vxrecentcards.go(steps);
    return true;
}

bool undoEdits()
{
    return Vxundos.undo();
}

bool deleteSelection()
{
    // The image that is being painted deletes its own selected pixels.
    if (VxImage* image = Vxeditingimage.get()) {
        image->deleteSelection();
        return true;
    }
    return Vxselected.deleteSelected();
}

// The result of the copy is not looked at: the key counts as handled even when nothing was
// selected.
bool copySelection(bool cut)
{
    VxExecutionContext context;
    VxPasteboardExecCopy(context, cut);
    return true;
}

bool pasteClipboard()
{
    // Pasting goes to the default stack, so the top stack becomes that first. Without a top stack
    // the default stays as it is.
    Vxdefaultstack = Vxtopstack ? Vxtopstack : Vxdefaultstack;
    VxObject* pasted = nullptr;
    return Vxdispatcher->pasteClipboard(pasted, false);
}

} // namespace

// The focus

void VxStack::focusIn()
{
    if (!isOpen() || getState(VxStackState::Closing))
        return;
    const VxObjectPin pin(*this);
    // The order of the stacks and Vxfocusedstack are brought up to date before any message goes
    // out, so handlers already find this stack in front.
    Vxstacks.moveToTop(this);
    Vxfocusedstack = this;
    // Visits to palettes and dialogs are not remembered, nor is a card that is shown for editing a
    // background.
    if ((m_mode == VxStackMode::TopLevel || m_mode == VxStackMode::LockedTopLevel) && !isEditingBackground())
        Vxrecentcards.addCard(ensureCurrentCard());
    // "resumeStack" answers an earlier "suspendStack": focusOut sets the state and this clears it.
    if (getState(VxStackState::Suspended)) {
        ensureCurrentCard().sendMessage(VxNames::ResumeStack);
        // The handler may have given the focus to another stack. The state then stays set, so the
        // message comes again when this stack gets its turn.
        if (Vxfocusedstack != this)
            return;
        setState(VxStackState::Suspended, false);
    }
    if (!changeState(VxObjectState::KeyboardFocus, true))
        return;
    if (getEffectiveTool(*this) == VxTool::Browse)
        ensureCurrentCard().focusIn();
    updateMenubar();
    // Timers start just for scripts that handle "idle". The stack and its card have separate ones,
    // and the stack's is renewed in timer.
    if (parseScript(false) && getHandlerCache(VxHandlerCache::Idle))
        Vxscreen->addTimer(*this, VxNames::Idle, Vxidlerate);
    VxCard& card = ensureCurrentCard();
    if (card.parseScript(false) && card.getHandlerCache(VxHandlerCache::Idle))
        Vxscreen->addTimer(card, VxNames::Idle, Vxidlerate);
}

void VxStack::focusOut()
{
    if (!getState(VxObjectState::KeyboardFocus))
        return;
    const VxObjectPin pin(*this);
    // Cleared before "suspendStack" is sent, so that the test after the message can tell whether a
    // handler brought the focus back.
    if (Vxfocusedstack == this)
        Vxfocusedstack = nullptr;
    // This also ends the idle rounds, as timer asks for the keyboard focus before it goes on.
    setState(VxObjectState::KeyboardFocus, false);
    if (!isOpen())
        return;
    ensureCurrentCard().sendMessage(VxNames::SuspendStack);
    // With the focus back here the stack does not count as suspended, and the card keeps its own
    // focus.
    if (Vxfocusedstack == this)
        return;
    setState(VxStackState::Suspended, true);
    if (m_currentCard)
        m_currentCard->focusOut();
}

// Moves the focus among the controls of the current card, just with the browse tool and in a stack
// that may be modified. In a menu the newly focused item is scrolled into view.
bool VxStack::focusNext(bool fromStart)
{
    if (!isOpen() || getCantModify() || getEffectiveTool(*this) != VxTool::Browse)
        return false;
    const bool moved = ensureCurrentCard().focusNext(fromStart);
    if (moved && m_menu.isMenuStack)
        keepMenuItemVisible();
    return moved;
}

// The counterpart of focusNext, under the same conditions.
bool VxStack::focusPrevious(bool fromEnd)
{
    if (!isOpen() || getCantModify() || getEffectiveTool(*this) != VxTool::Browse)
        return false;
    const bool moved = ensureCurrentCard().focusPrevious(fromEnd);
    if (moved && m_menu.isMenuStack)
        keepMenuItemVisible();
    return moved;
}

// First takes the focus from the active field, then gives it to the object. Null, or something
// that is no control, just clears the field and asks for the focus of the window.
void VxStack::setFocus(VxObject* object)
{
    if (!isOpen())
        return;
    const VxObjectPin pin(*this);
    if (VxField* field = Vxactivefield.get(); field && field != object) {
        // The card takes the focus from the field itself when another control of it gets the focus.
        const VxObjectPin fieldPin(*field);
        field->clearSelection(true);
        if (!(object && object->isControl() && m_currentCard)) {
            // The card must forget the field before the field loses its focus, or it would go on
            // naming it as the one for the keyboard.
            if (VxCard* card = field->getCard(); card && card->focus().keyboard == field)
                card->focus().keyboard.reset();
            field->focusOut();
        }
    }
    // When a field is still active the window is not asked for the input focus again; the focus
    // only moves on to another control.
    if (object && object->isControl() && Vxactivefield && m_currentCard) {
        m_currentCard->setKeyboardFocus(static_cast<VxControl&>(*object));
        return;
    }
    // A hidden or iconic window, or one that is just opening or closing, does not ask for the
    // input focus.
    const bool mayFocus = isVisible() && !getState(VxObjectState::KeyboardFocus) &&
                          !getState(VxStackState::Iconic | VxStackState::Closing | VxStackState::Opening);
    if (mayFocus)
        Vxscreen->setInputFocus(getWindow());
    if (object && object->isControl() && m_currentCard)
        m_currentCard->setKeyboardFocus(static_cast<VxControl&>(*object));
}

// Keys

bool VxStack::keyDown(VxStringRef text, uint32_t key)
{
    if (!isOpen() || getState(VxStackState::Closing))
        return false;
    const VxObjectPin pin(*this);
    VxCard& card = ensureCurrentCard();
    // The card has the first say. What it leaves goes through the keys below: navigation, the
    // default button, editing, and last the mnemonics.
    if (card.keyDown(text, key))
        return true;

    const uint16_t modifiers = Vxmodifierstate;
    const bool hasCommand = (modifiers & VxModifiers::Command) != 0;
    const bool hasOption = (modifiers & VxModifiers::Option) != 0;
    const bool hasShift = (modifiers & VxModifiers::Shift) != 0;
    switch (key) {
    case VxKeys::Left:
        // Command turns a step into a jump to the first card. If the stack is not navigable the
        // case returns false at once, so the arrows do not get as far as the mnemonics.
        return isNavigable(*this) && goToCard(*this, hasCommand ? VxChunkType::First : VxChunkType::Previous);
    case VxKeys::Right:
        return isNavigable(*this) && goToCard(*this, hasCommand ? VxChunkType::Last : VxChunkType::Next);
    case VxKeys::Up: return isNavigable(*this) && goRecent(-1, hasCommand);
    case VxKeys::Down: return isNavigable(*this) && goRecent(1, hasCommand);
    case VxKeys::Return:
    case VxKeys::KeypadEnter:
        // With Command or Option, or without a default button, the key goes on to the tests after
        // the switch.
        if (!hasCommand && !hasOption) {
            if (VxControl* button = card.getDefaultButton()) {
                const VxObjectPin buttonPin(*button);
                // Activating the button can run scripts that delete it, hence the pin.
                button->activateByKey(key);
                return true;
            }
        }
        break;
    case VxKeys::BackSpace: return hasOption ? undoEdits() : deleteSelection();
    // Shift makes Delete cut and Insert paste; without it they delete and copy. Option turns
    // Delete into undo, and that is tested before Shift.
    case VxKeys::Delete:
        if (hasOption)
            return undoEdits();
        return hasShift ? copySelection(true) : deleteSelection();
    case VxKeys::Insert: return hasShift ? pasteClipboard() : copySelection(false);
    case VxKeys::Copy: return copySelection(false);
    case VxKeys::Cut: return copySelection(true);
    case VxKeys::Paste: return pasteClipboard();
    case VxKeys::Undo: return undoEdits();
    default: break;
    }
    // In the Motif look these letters are not shortcuts, and go on to the mnemonics. Both cases
    // are listed because the key is not folded yet.
    if (hasCommand && Vxlook != VxLook::Motif) {
        switch (key) {
        case 'C':
        case 'c': return copySelection(false);
        case 'V':
        case 'v': return pasteClipboard();
        case 'X':
        case 'x': return copySelection(true);
        case 'Z':
        case 'z': return undoEdits();
        default: break;
        }
    }
    // Mnemonics are looked for just among the keys below 256.
    if (key >= 256)
        return false;
    // Capital letters are folded for the search: 'Q' is 81, and 81 - 65 + 97 = 113 is 'q'. The
    // button still gets the key as it was pressed.
    const char32_t folded = key >= 'A' && key <= 'Z' ? key - 'A' + 'a' : key;
    VxControl* button = findPressableMnemonic(folded);
    if (button == nullptr)
        return false;
    const VxObjectPin buttonPin(*button);
    button->activateByKey(key);
    return true;
}

bool VxStack::keyUp(VxStringRef text, uint32_t key)
{
    if (!isOpen() || getState(VxStackState::Closing))
        return false;
    const VxObjectPin pin(*this);
    return ensureCurrentCard().keyUp(text, key);
}

// The mouse

void VxStack::mouseEnter()
{
    // The cursor is set even for a stack that is not open; the message needs an open one.
    setCursor(getToolCursor(), false);
    if (isOpen())
        ensureCurrentCard().sendMessage(VxNames::MouseEnter);
}

void VxStack::mouseLeave()
{
    const VxObjectPin pin(*this);
    // Another stack may have become the mouse stack already, and must not be wiped out here.
    if (Vxmousestack == this)
        Vxmousestack = nullptr;
    // Asks for the current card without ensureCurrentCard, so that the mouse leaving does not
    // create one.
    if (m_currentCard == nullptr)
        return;
    if (Vxtool != VxTool::Select)
        m_currentCard->mouseLeave();
    if (Vxibeamdepth > 0)
        Vxibeamdepth = 0;
}

bool VxStack::mouseMove(int16_t x, int16_t y)
{
    if (!isOpen() || getState(VxStackState::Closing))
        return false;
    const VxObjectPin pin(*this);
    resetCursor(false);
    // While the menu scrolls no item is under the pointer.
    constexpr int16_t kNowhere = -32767;
    // The card still gets a move, but to a point far outside, so that no control of it is hit.
    if (m_menu.isMenuStack && followPointerInMenu(x, y))
        return ensureCurrentCard().mouseMove(kNowhere, kNowhere);
    return ensureCurrentCard().mouseMove(x, y);
}

void VxStack::takeMouseFocus(VxObject& object)
{
    if (isOpen() && !getState(VxStackState::Closing))
        ensureCurrentCard().takeMouseFocus(object);
}

void VxStack::startDrag()
{
    if (isOpen() && !getState(VxStackState::Closing))
        ensureCurrentCard().startDrag();
}

bool VxStack::mouseDown(uint16_t button)
{
    if (!isOpen() || getState(VxStackState::Closing))
        return false;
    const VxObjectPin pin(*this);
    return ensureCurrentCard().mouseDown(button);
}

bool VxStack::mouseUp(uint16_t button, bool releasedOutside)
{
    if (!isOpen() || getState(VxStackState::Closing))
        return false;
    const VxObjectPin pin(*this);
    // The result is that of the release alone; the move after it does not change it. The stack is
    // tested again before that move, because a handler may have closed it.
    const bool handled = ensureCurrentCard().mouseUp(button, releasedOutside);
    // Hover states catch up with where the mouse is now.
    if (isOpen() && getMode() <= VxStackMode::Sheet && Vxmousestack == this)
        ensureCurrentCard().mouseMove(Vxmousex, Vxmousey);
    return handled;
}

bool VxStack::doubleDown(uint16_t button)
{
    if (!isOpen() || getState(VxStackState::Closing))
        return false;
    const VxObjectPin pin(*this);
    return ensureCurrentCard().doubleDown(button);
}

bool VxStack::doubleUp(uint16_t button)
{
    if (!isOpen() || getState(VxStackState::Closing))
        return false;
    const VxObjectPin pin(*this);
    return ensureCurrentCard().doubleUp(button);
}

// Idle time

void VxStack::timer(VxNameRef message, VxArguments arguments)
{
    // The scrolling of a menu runs on a timer message of its own. Messages other than that and
    // "idle" go on to VxObject.
    if (m_menu.isMenuStack && VxNameIsEqualToCaseless(message, VxNames::Internal2))
        return scrollMenuOneStep();
    if (!VxNameIsEqualToCaseless(message, VxNames::Idle))
        return VxObject::timer(message, arguments);
    // Either a handler or a callback is reason enough, but both need the keyboard focus.
    const bool wantsIdle =
        (getHandlerCache(VxHandlerCache::Idle) || m_idleCallback.function) && getState(VxObjectState::KeyboardFocus);
    // Returning without a new timer ends the idle rounds of the stack.
    if (!isOpen() || !wantsIdle || getEffectiveTool(*this) != VxTool::Browse)
        return;
    const VxObjectPin pin(*this);
    callIdleCallback();
    // After an error the timer is not renewed, so a broken handler shows one dialog instead of one
    // for each round.
    if (getHandlerCache(VxHandlerCache::Idle) && sendMessage(VxNames::Idle, {}, true, true) == VxExecStatus::Error) {
        sendErrorDialog();
        return;
    }
    // A timer serves a single round, so the next one is asked for here, after the handler has
    // finished.
    Vxscreen->addTimer(*this, VxNames::Idle, Vxidlerate);
}

void VxStack::setIdleCallback(IdleCallback function, void* data)
{
    // Null takes the callback away. A timer that is still waiting then finds nothing to do, unless
    // the script handles "idle".
    m_idleCallback = {function, data};
    if (function)
        Vxscreen->addTimer(*this, VxNames::Idle, Vxidlerate);
}

void VxStack::callIdleCallback()
{
    if (m_idleCallback.function)
        m_idleCallback.function(m_idleCallback.data);
}
