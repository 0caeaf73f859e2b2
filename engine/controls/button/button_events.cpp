// The mouse, the keyboard and the focus on a button, by the tool in effect and the look.

#include "engine/controls/button/button.h"

#include "engine/controls/field/field.h"
#include "engine/core/defined_above/screen_device.h"
#include "engine/core/global_names.h"
#include "engine/core/input_state.h"
#include "engine/core/theme/theme.h"
#include "engine/core/tool_id.h"
#include "engine/objects/card.h"
#include "engine/objects/dispatcher.h"
#include "engine/objects/group.h"
#include "engine/objects/object_keys.h"
#include "engine/objects/properties/value_types.h"
#include "engine/objects/stack/screen_updates.h"
#include "engine/objects/stack/stack.h"
#include "foundation/string.h"

namespace {

using enum VxTool;
namespace Flags = VxButtonFlags;
namespace State = VxButtonState;

// How long activate() keeps a push button flipped before flipping it back, so that a press made by
// key can be seen.
constexpr double kPushFlashSeconds = 0.2;

VxTriState triState(bool on)
{
    return on ? VxTriState::True : VxTriState::False;
}

} // namespace

// A menu name, a menu object or a menu style each count as having a menu. A m_menuMouseButton of 0
// matches any mouse button; with 3, a press of button 1 returns false and mouseDown goes on to
// treat it as an ordinary press.
bool VxButton::opensMenuWith(uint16_t button) const
{
    const bool hasMenu = !VxNameIsEmpty(m_menuName) || m_menu || isMenuStyle();
    return hasMenu && (m_menuMouseButton == 0 || m_menuMouseButton == button);
}

// The focus

void VxButton::focusIn()
{
    // Under the Mac look a plain button takes no focus. focusNext repeats this test, so the two
    // must change together.
    if (isMacLook() && !getState(State::ShownAsDefault) && !getFlag(Flags::AutoArm) && !m_entryField)
        return;
    if (!getFlag(VxObjectFlags::TraversalOn) || getState(VxObjectState::KeyboardFocus))
        return;
    // Measured before the states change and again at the redraw, which uses the larger of the two,
    // so that neither the old border nor the new one is left partly drawn.
    const uint16_t outset = getFocusBorderWidth();
    setState(VxObjectState::KeyboardFocus | State::Armed, true);
    updateIcon();
    if (m_entryField) {
        m_entryField->focusIn();
        return;
    }
    VxCard* card = getCard();
    // The mask looks at bits 0x01, 0x02, 0x04 and 0x20, of which only 0x20 may be set: flags of
    // 0x30 pass, 0x21 fails. The default look is lent while the button has the focus, and focusOut
    // takes it back.
    if ((m_flags & 0x27) == 0x20 && card && card->getDefaultButton() && card->getDefaultButton() != this)
        setDefaultShown(true);
    if (!isTabbed() && isOpen())
        layerRedrawOutset(std::max(outset, getFocusBorderWidth()));
    sendMessage(VxNames::FocusIn);
}

void VxButton::focusOut()
{
    // This stands before the focus test, so a cascade closes its menu even when it does not hold
    // the keyboard focus.
    if (m_menuMode == VxButtonMenuMode::Cascade && getState(State::MenuShown))
        closeMenu(false, true);
    if (!getState(VxObjectState::KeyboardFocus))
        return;
    const uint16_t outset = getFocusBorderWidth();
    // armUnderMouse marks an auto-arm button pressed without a real press, so that mark has to go
    // with the focus. It stays while the menu is shown.
    if (getFlag(Flags::AutoArm) && getState(State::Armed) && !getState(State::MenuShown))
        setState(VxObjectState::MousePressed, false);
    setState(VxObjectState::KeyboardFocus | State::Armed, false);
    updateIcon();
    if (m_entryField) {
        m_entryField->focusOut();
        // The text stays, but no longer looks chosen once the focus has gone elsewhere.
        m_entryField->clearSelection();
    }
    if (!isTabbed()) {
        // Ends the default look that focusIn may have lent. A button with the Default flag keeps
        // it.
        if (getState(State::ShownAsDefault) && !getFlag(Flags::Default))
            setState(State::ShownAsDefault, false);
        if (isOpen())
            layerRedrawOutset(outset);
    } else if (m_entryField && isOpen()) {
        layerRedrawAll();
    }
    sendMessage(VxNames::FocusOut);
}

// Only answers whether the button could take the focus now, and moves nothing. The argument is
// ignored, and a button that already has the focus answers false.
bool VxButton::focusNext(bool)
{
    if (isMacLook() && !getState(State::ShownAsDefault) && !getFlag(Flags::AutoArm) && !m_entryField)
        return false;
    return (isVisible(false) || showsInvisibleObjects()) && getFlag(VxObjectFlags::TraversalOn) && !isDisabled() &&
           !getState(VxObjectState::KeyboardFocus);
}

bool VxButton::focusPrevious(bool fromBottom)
{
    return focusNext(fromBottom);
}

// Keys

bool VxButton::keyDown(VxStringRef text, uint32_t key)
{
    // While the list of a combo box is open, the wheel, the arrows up and down, Return and Escape work the list; the
    // other keys edit the entry field.
    const bool isWheel = key >= VxWheelKeys::VerticalNegative && key <= VxWheelKeys::HorizontalPositive;
    const bool worksList = isWheel || key == VxKeys::Up || key == VxKeys::Down || key == VxKeys::Return ||
                           key == VxKeys::KeypadEnter || key == VxKeys::Escape;
    if (m_entryField && !(worksList && getState(State::MenuShown)))
        return m_entryField->keyDown(text, key);
    if (offerKey(text, key))
        return true;
    if (getState(State::MenuShown))
        return keyWithMenuOpen(text, key);
    // With no menu shown, a key pressed with Option is left unhandled, even Space or Return.
    if (Vxmodifierstate & VxModifiers::Option)
        return false;

    const bool hasFocus = getState(VxObjectState::KeyboardFocus);
    const bool opensSideways = m_menuMode == VxButtonMenuMode::Option || m_menuMode == VxButtonMenuMode::Cascade;
    // An option menu or a cascade opens with Space, Return, keypad Enter or the right arrow, the
    // other menu styles with the down arrow alone.
    const bool opens = opensSideways ? (key == VxKeys::Space || key == VxKeys::Return || key == VxKeys::KeypadEnter ||
                                        key == VxKeys::Right)
                                     : key == VxKeys::Down && isMenuStyle();
    // If the menu cannot be prepared the key falls through, so that Space on an option menu then
    // activates the button instead.
    if (opens && hasFocus && prepareMenu(false)) {
        openMenu(true);
        return true;
    }
    // Space needs no state at all. Return and keypad Enter need the button armed or shown as
    // default, and since focusIn sets Armed, they also work on a button that gained the focus that
    // way.
    if (key == VxKeys::Space || ((key == VxKeys::Return || key == VxKeys::KeypadEnter) &&
                                 (getState(State::Armed) || getState(State::ShownAsDefault)))) {
        activate(key);
        return true;
    }
    return false;
}

bool VxButton::keyUp(VxStringRef text, uint32_t key)
{
    if (m_entryField)
        return m_entryField->keyUp(text, key);
    if (VxObject::keyUp(text, key))
        return true;
    if (getState(State::MenuShown) && getMenu())
        return getMenu()->keyUp(text, key);
    return false;
}

// Does by key what a click does: the hilite, the Visited state and a MouseUp message. A key other
// than Space, Return or keypad Enter is first looked up as a menu accelerator, and activates the
// button only if no item has it.
void VxButton::activate(uint32_t key)
{
    if (isDisabled())
        return;
    // Taken before the wait and the messages below, because the method goes on using the button's
    // own state after waiting.
    const VxObjectPin pin(*this);
    // An accelerator of an item of the menu picks that item, whatever shows the menu.
    if (key != VxKeys::Space && key != VxKeys::Return && key != VxKeys::KeypadEnter) {
        VxOwnedString path;
        bool disabled = false;
        // Only the low four bits take part in the lookup, so a modifier state of 0x13 is searched
        // for as 0x03.
        const uint8_t modifiers = uint8_t(Vxmodifierstate & 0x0F);
        // With a menu name the menu must be prepared first; getMenu() is reached only when that
        // succeeded.
        const bool found = VxNameIsEmpty(m_menuName)
                               ? findAcceleratedItem(key, modifiers, path, disabled)
                               : prepareMenu(false) && getMenu()->findAcceleratedItem(key, modifiers, path, disabled);
        // A disabled item still counts as found: the key is used up, nothing is picked and the
        // button is not activated.
        if (found) {
            if (!disabled)
                sendMenuPick(path);
            return;
        }
    }
    // A radio button is set on, a check box flips and stays flipped, and any other shape flips,
    // waits and flips back.
    if (getFlag(Flags::AutoHilite)) {
        if (isRadioButton()) {
            SetHilited(0, VxTriState::True);
        } else {
            const bool flipped = !isHilitedShown();
            setState(VxObjectState::Hilited, flipped);
            // The drawing sees a mouse button held for the length of this one redraw. The old
            // value must be put back, since mouseMove and mouseUp test the same global and would
            // otherwise take the mouse as still down.
            const uint16_t buttons = std::exchange(Vxbuttonstate, uint16_t(1));
            redrawIfOpen();
            Vxbuttonstate = buttons;
            if (getShape() == VxButtonShape::CheckBox) {
                setCardHilite(0, triState(flipped));
            } else {
                // Brings the flipped hilite to the screen before the wait, without which the flash
                // might not be seen.
                VxRedrawUpdateScreen();
                if (Vxscreen)
                    Vxscreen->wait(kPushFlashSeconds, false, false);
                setState(VxObjectState::Hilited, !flipped);
                redrawIfOpen();
            }
        }
    }
    setState(State::Visited, true);
    updateIcon();
    redrawIfOpen();
    sendMessageWithNumbers(VxNames::MouseUp, {VxMouseButton::Left});
    if (Vxdispatcher)
        Vxdispatcher->closeActiveMenu();
}

// The mouse

bool VxButton::mouseMove(int16_t x, int16_t y)
{
    if (getState(VxObjectState::MenuOpen))
        return VxControl::mouseMove(x, y);
    if (getState(State::MenuShown) && trackOpenMenu(x, y))
        return true;
    if (!isVisible(false) && !showsInvisibleObjects())
        return false;
    const VxTool tool = getStack() ? getStack()->getEffectiveTool(*this) : Browse;
    // A disabled button ignores the pointer only in Browse; the other tools still reach it.
    if (isDisabled() && tool == Browse)
        return false;
    if (tool != Browse && tool != Help)
        return VxControl::mouseMove(x, y);

    // Kept for later calls as well: doubleDown converts this position to find out whether the
    // pointer is over the open menu.
    m_mousePosition = {x, y};
    if (m_entryField && m_entryField->mouseMove(x, y))
        return true;
    const bool inside = isMouseInside();
    const bool pressed = getState(VxObjectState::MousePressed);
    if (isTabbed() && pressed && VxLookIsClassicMac())
        redrawIfOpen();

    if (getFlag(Flags::AutoArm)) {
        // An item that the keys lit is armed without having been pressed: the pointer coming to it arms it as its
        // own, so that a cascade opens its submenu as it does for an item that the pointer lit.
        const bool armedByPointer = getState(State::Armed) &&
                                    (pressed || m_menuMode != VxButtonMenuMode::Cascade || getState(State::MenuShown));
        // armUnderMouse sets both MousePressed and Armed, so further moves inside find
        // armedByPointer true and do not arm, or send its message, again.
        if (inside && !armedByPointer) {
            armUnderMouse(x, y);
        } else if (!inside && getState(State::Armed)) {
            disarmAway();
            return true;
        }
    } else if (getFlag(Flags::AutoHilite) && (Vxbuttonstate & 1) && pressed && !isTabbed() &&
               !getState(VxObjectState::Selected)) {
        followPressHilite(inside);
    } else if (inside && Vxdragaction == VxDragAction::None) {
        showHover();
    }
    return VxControl::mouseMove(x, y);
}

// An auto-arm button, such as a menu item, arms as the mouse comes in and takes the keyboard focus; a cascade opens
// its submenu, whether it is an item of a menu built from text or a button of a stack shown as a menu.
void VxButton::armUnderMouse(int16_t x, int16_t y)
{
    // This has to come before MousePressed is set below, since mouseDown takes a button already in
    // that state as pressed and returns without opening the menu.
    if (m_menuMode == VxButtonMenuMode::Cascade && prepareMenu(false))
        mouseDown(m_menuMouseButton);
    setState(VxObjectState::MousePressed | State::Armed, true);
    if (VxCard* card = getCard()) {
        // The focus is written straight into the card, so neither focusIn nor its FocusIn message
        // runs for a button armed by the pointer.
        card->focus().keyboard = this;
        setState(VxObjectState::KeyboardFocus, true);
    }
    updateIcon();
    redrawOnStateChange();
    sendMessageWithNumbers(VxNames::MouseMove, {x, y});
}

// And disarms as it goes out, giving the focus up.
void VxButton::disarmAway()
{
    const uint16_t outset = getFocusBorderWidth();
    setState(VxObjectState::MousePressed | State::Armed | VxObjectState::KeyboardFocus, false);
    // The card's focus is cleared only if this button still holds it; by now it may belong to
    // another control.
    if (VxCard* card = getCard(); card && card->focus().keyboard.get() == this)
        card->focus().keyboard.reset();
    m_hover = false;
    updateIcon();
    if (isOpen())
        layerRedrawOutset(outset);
}

// While pressed, an auto-hilite button shows its hilite as the mouse goes in and out.
void VxButton::followPressHilite(bool inside)
{
    // For these check boxes and radio buttons the press leaves the hilite as it was and
    // releaseInBrowse changes it, so moving in and out needs only a redraw.
    if (Vxlook != VxLook::Motif && !getFlag(Flags::ShowIcon) && isCheckOrRadio())
        return redrawOnStateChange();
    // m_pressHilite is what the press chose. A push button pressed to true goes false when the
    // pointer leaves and true when it returns; a hilited check box pressed to false goes back to
    // true outside.
    const bool wanted = inside ? m_pressHilite : !m_pressHilite;
    // Without this, a radio button whose press chose false would light up as the pointer moved
    // out, since the wanted value is then the opposite.
    const bool staysOff = isRadioButton() && !m_pressHilite;
    if (!staysOff && wanted != isHilitedShown()) {
        setState(VxObjectState::Hilited, wanted);
        setCardHilite(0, triState(wanted));
        updateIcon();
        redrawOnStateChange();
    }
}

// A button with a hover icon, or under a theme that tracks hovering, shows the hover look; a tabbed button the tab
// under the mouse.
void VxButton::showHover()
{
    const bool hoverLook = getIconId(VxButtonIconSlot::Hover) != 0 ||
                           (Vxcurtheme && Vxcurtheme->getPropertyBool(VxThemeProperty::TracksHover));
    // A plain button already hovered has nothing to update. A tabbed one goes on, because the tab
    // under the mouse can change while m_hover stays true.
    if (!hoverLook || (m_hover && !isTabbed()))
        return;
    m_hover = true;
    updateIcon();
    if (!isTabbed())
        return redrawOnStateChange();
    const uint16_t tab = getTabUnderMouse();
    // Stores the new tab and compares it with the old in one step: moving from tab 2 to tab 3
    // redraws, moving within tab 3 does not.
    if (std::exchange(m_hoveredTab, tab) != tab)
        redrawIfOpen();
}

void VxButton::mouseLeave()
{
    if (m_entryField)
        m_entryField->mouseLeave();
    if (getFlag(Flags::AutoArm)) {
        // The state change stands on the left of the test so that Armed is cleared whether or not
        // the hover look was on.
        if (changeState(State::Armed, false) || m_hover) {
            m_hover = false;
            updateIcon();
            redrawIfOpen();
        }
    } else if (m_hover) {
        m_hover = false;
        // Forgetting the tab makes a return to the same one count as a change, so that showHover
        // draws it again.
        m_hoveredTab = kNoTab;
        updateIcon();
        redrawOnStateChange();
    }
    // A push button left while held goes dark at once. MousePressed stays set, so
    // followPressHilite can light it again if the pointer comes back.
    if (getState(VxObjectState::MousePressed) && getFlag(Flags::AutoHilite) && isHilitedShown() && !isCheckOrRadio()) {
        setState(VxObjectState::Hilited, false);
        setCardHilite(0, VxTriState::False);
        redrawOnStateChange();
    }
    VxControl::mouseLeave();
}

bool VxButton::mouseDown(uint16_t button)
{
    if (getState(VxObjectState::MenuOpen))
        return VxControl::mouseDown(button);
    const VxObjectPin pin(*this);
    // No second press is begun. An auto-arm button, which armUnderMouse has already marked
    // pressed, still reports the MouseDown.
    if (getState(VxObjectState::MousePressed)) {
        updateIcon();
        if (getFlag(Flags::AutoArm))
            sendMessageWithNumbers(VxNames::MouseDown, {button});
        return false;
    }
    setState(VxObjectState::MousePressed, true);
    if (getState(State::MenuShown))
        return pressWithMenuOpen(button);

    const VxTool tool = getStack() ? getStack()->getEffectiveTool(*this) : Browse;
    // A press inside the entry field is kept from opening the menu, so that pressInBrowse can pass
    // it to the field.
    if (opensMenuWith(button) && !isInsideEntryField() && (tool == Browse || tool == Help))
        return pressToOpenMenu(button);
    if (button != VxMouseButton::Left) {
        sendMessageWithNumbers(VxNames::MouseDown, {button});
        return true;
    }
    switch (tool) {
    case Browse: pressInBrowse(); break;
    // Nothing happens on the press with the Help tool; mouseUp sends the Help message.
    case Help: break;
    case VxTool::Button:
    case Pointer:
        // The control's own press marks the button pressed as it begins the edit gesture.
        setState(VxObjectState::MousePressed, false);
        return VxControl::mouseDown(button);
    default: break;
    }
    return true;
}

void VxButton::pressInBrowse()
{
    if (isInsideEntryField()) {
        // Remembers who got the press, so that releaseInBrowse or doubleUp hands the release to
        // the field too, even if the pointer has left it.
        setState(State::PressHandedOn, true);
        m_entryField->mouseDown(VxMouseButton::Left);
        return;
    }
    if (getFlag(Flags::AutoHilite) || m_family != 0) {
        if (Vxlook == VxLook::Motif || getFlag(Flags::ShowIcon) || !isCheckOrRadio()) {
            // A press always turns a radio button on, while other buttons flip: a hilited check
            // box becomes unhilited. The choice is kept for followPressHilite to restore.
            const bool wanted = isRadioButton() ? true : !isHilitedShown();
            setState(VxObjectState::Hilited, wanted);
            m_pressHilite = wanted;
            setCardHilite(0, triState(wanted));
            updateIcon();
            redrawOnStateChange();
        } else {
            // The hilite itself waits for the release here; the redraw only shows the press.
            m_pressHilite = isHilitedShown();
            redrawOnStateChange();
        }
    }
    // Under the Mac look a click gives the focus only to a button with an entry field.
    if (!(isMacLook() && !m_entryField) && getFlag(VxObjectFlags::TraversalOn) &&
        !getState(VxObjectState::KeyboardFocus)) {
        if (VxCard* card = getCard())
            card->setKeyboardFocus(*this);
    }
    sendMessageWithNumbers(VxNames::MouseDown, {VxMouseButton::Left});
}

bool VxButton::mouseUp(uint16_t button, bool releasedOutside)
{
    if (getState(VxObjectState::MenuOpen))
        return VxControl::mouseUp(button, releasedOutside);
    const VxObjectPin pin(*this);
    if (getState(State::MenuShown) && (button == 0 || m_menuMouseButton == 0 || button == m_menuMouseButton))
        return releaseWithMenuOpen(button);

    // Both states are read before the code below clears them, because the outcome depends on how
    // the button stood when the release came.
    const bool pressed = getState(VxObjectState::MousePressed);
    const bool armed = getState(State::Armed);
    // This release belongs to no press on the button and to no menu pick, so it is not handled. A
    // push button with auto-hilite only has its hilite on the card put out.
    if (!pressed && !Vxmenugesture.pickInProgress) {
        if (getFlag(Flags::AutoHilite) && !isCheckOrRadio())
            setCardHilite(0, VxTriState::False);
        updateIcon();
        redrawIfOpen();
        return false;
    }
    // Reached only during a menu pick: a button neither pressed nor armed still gets the MouseUp
    // of the release that ends over it.
    if (!pressed && !armed) {
        updateIcon();
        redrawIfOpen();
        sendMessageWithNumbers(VxNames::MouseUp, {button});
        return true;
    }
    if (button == 0 || Vxbuttonstate == 0) {
        setState(VxObjectState::MousePressed, false);
        // A release with button 0 takes back what the press did to the hilite: a push button lit
        // by the press goes from true to false.
        if (button == 0 && getFlag(Flags::AutoHilite))
            setState(VxObjectState::Hilited, !isHilitedShown());
        updateIcon();
    }

    const VxTool tool = getStack() ? getStack()->getEffectiveTool(*this) : Browse;
    if (button == VxMouseButton::Left) {
        switch (tool) {
        case Browse: releaseInBrowse(releasedOutside); break;
        // The pressed state is gone by now: the gesture ends whatever the press left of it.
        case VxTool::Button:
        case Pointer: endEditGesture(true, releasedOutside); break;
        case Help: sendMessage(VxNames::Help); break;
        default: break;
        }
    } else {
        const bool inside = !releasedOutside && isMouseInside();
        if (inside)
            setState(State::Visited, true);
        sendMessageWithNumbers(inside ? VxNames::MouseUp : VxNames::MouseRelease, {button});
    }
    // Armed is dropped only after the switch, since releaseInBrowse still reads it to decide on
    // the hilite.
    if (changeState(State::Armed, false))
        redrawIfOpen();
    if (!getFlag(Flags::AutoArm))
        setState(VxObjectState::MousePressed, false);
    return true;
}

void VxButton::releaseInBrowse(bool releasedOutside)
{
    if (getState(State::PressHandedOn)) {
        setState(State::PressHandedOn, false);
        m_entryField->mouseUp(VxMouseButton::Left, releasedOutside);
        return;
    }
    if (isTabbed()) {
        const uint16_t tab = getTabUnderMouse();
        // Under the classic Mac look or a theme with tabs, the release must be on the tab that was
        // pressed. Elsewhere the tab under the mouse wins: pressed on 2 and released on 3, it
        // chooses 3.
        if (tab == m_pressedTab || !(VxLookIsClassicMac() || VxThemeSupports(VxThemeWidgetType::Tab)))
            chooseTab(tab);
        m_pressedTab = kNoTab;
        redrawIfOpen();
        sendMessageWithNumbers(VxNames::MouseUp, {VxMouseButton::Left});
        return;
    }
    const bool inside = !releasedOutside && isMouseInside();
    const bool autoHilite = getFlag(Flags::AutoHilite);
    const bool autoArm = getFlag(Flags::AutoArm);
    const bool armed = getState(State::Armed);
    // In this branch any hilite was already set by the press or the arming, and the release only
    // settles it. The other branch is for check boxes and radio buttons whose press left the
    // hilite alone, and changes it now if the pointer is inside.
    if (Vxlook == VxLook::Motif || getFlag(Flags::ShowIcon) || autoArm || !autoHilite || !isCheckOrRadio()) {
        if ((isHilitedShown() && (autoHilite || m_family != 0)) || (armed && autoArm)) {
            if (getShape() == VxButtonShape::CheckBox) {
                if (autoArm && autoHilite && armed)
                    setState(VxObjectState::Hilited, !isHilitedShown());
            } else if (isRadioButton()) {
                if (autoArm && autoHilite)
                    setState(VxObjectState::Hilited, armed);
            } else {
                // A push button comes back up. Check boxes and radio buttons keep their hilite
                // unless they are also auto-arm.
                setState(VxObjectState::Hilited, false);
            }
            setState(State::Armed, false);
            updateIcon();
            redrawOnStateChange();
        }
    } else if (inside) {
        setState(VxObjectState::Hilited, getShape() == VxButtonShape::CheckBox ? !isHilitedShown() : true);
        redrawIfOpen();
    }
    setCardHilite(0, triState(isHilitedShown()));
    // Only a button that ends up hilited acts on its group and family; a check box just turned off
    // leaves the others as they are.
    if (isHilitedShown()) {
        if (VxGroup* group = VxAsGroup(getOwner()); group && isRadioButton())
            group->applyRadioBehavior(0, this);
        applyFamily();
    }
    // The hilite, the group and the family are settled before either message goes out, so that a
    // handler finds them in their final state.
    if (inside) {
        setState(State::Visited, true);
        sendMessageWithNumbers(VxNames::MouseUp, {VxMouseButton::Left});
    } else {
        sendMessageWithNumbers(VxNames::MouseRelease, {VxMouseButton::Left});
    }
}

bool VxButton::doubleDown(uint16_t button)
{
    const VxTool tool = getStack() ? getStack()->getEffectiveTool(*this) : Browse;
    if (tool == Browse && isInsideEntryField()) {
        setState(State::PressHandedOn, true);
        return m_entryField->doubleDown(button);
    }
    if (tool == Browse && getState(State::MenuShown) && getMenu() && getStack()) {
        const VxPoint inMenu = VxStack::convertPoint(*getStack(), *getMenu(), m_mousePosition);
        const VxRectangle& menu = getMenu()->getRect();
        // The far edges are outside: a menu 100 wide takes x from 0 to 99.
        if (inMenu.x >= 0 && inMenu.y >= 0 && inMenu.x < menu.width && inMenu.y < menu.height) {
            setState(State::PressHandedOn, true);
            return getMenu()->doubleDown(button);
        }
    }
    return VxControl::doubleDown(button);
}

bool VxButton::doubleUp(uint16_t button)
{
    const VxTool tool = getStack() ? getStack()->getEffectiveTool(*this) : Browse;
    if (tool == Browse && getState(State::PressHandedOn)) {
        // Cleared before handing on, so that the next release is not sent the same way.
        // releaseInBrowse uses up the same mark for single presses.
        setState(State::PressHandedOn, false);
        if (m_entryField)
            return m_entryField->doubleUp(button);
        if (getMenu())
            return getMenu()->doubleUp(button);
    }
    return VxControl::doubleUp(button);
}
