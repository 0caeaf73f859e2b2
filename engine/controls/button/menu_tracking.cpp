// A button's menu while it is open: following the mouse across its levels, pressing, releasing and picking, and the
// keys that move through it or pick by mnemonic.

#include "engine/controls/button/button.h"
#include "engine/controls/button/menu_levels.h"

#include "engine/core/global_names.h"
#include "engine/core/input_state.h"
#include "engine/core/settings/input.h"
#include "engine/core/theme/theme.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/object_keys.h"
#include "engine/objects/stack/stack_list.h"
#include "engine/system/text_encodings.h"
#include "foundation/string.h"

#include <algorithm>
namespace {

using Mode = VxButtonMenuMode;
namespace State = VxButtonState;

// For option menus and combo boxes: a release 0.1 seconds after opening leaves the menu open,
// while one at 0.25 or later goes on to the pick.
constexpr double kQuickClickSeconds = 0.25;

} // namespace

// The gesture while the menu is open

bool VxButton::pressToOpenMenu(uint16_t button)
{
    // Sent before prepareMenu, so a handler can act on the button before its menu is prepared and
    // shown.
    sendMessageWithNumbers(VxNames::MouseDown, {button});
    // Tabs open no menu. The pressed tab is remembered in m_pressedTab; the classic Mac look and
    // themes that draw tabs just redraw at this point, while the others choose the tab on the
    // press itself.
    if (isTabbed()) {
        if (!VxStringIsEmpty(m_menuText)) {
            m_pressedTab = getTabUnderMouse();
            if (VxLookIsClassicMac() || VxThemeSupports(VxThemeWidgetType::Tab))
                redrawIfOpen();
            else
                chooseTab(m_pressedTab);
        }
        return true;
    }
    // If the menu cannot be prepared nothing opens, but the press still counts as handled.
    if (prepareMenu(false))
        openMenu(true);
    return true;
}

namespace {

// The point is relative to the stack's own corner, so the place of its rect does not matter. The
// far edges lie outside: a width of 100 takes x from 0 to 99.
bool liesIn(const VxStack& stack, VxPoint point)
{
    return point.x >= 0 && point.y >= 0 && point.x < stack.getRect().width && point.y < stack.getRect().height;
}

// The item of the menu whose submenu is open.
VxButton* openCascadeOf(const VxStack& menu)
{
    // The search stops at the first match, and a match has a menu, so findMenuLevelAt can go down
    // into it.
    if (!menu.getCurrentCard())
        return nullptr;
    for (VxControl* control : menu.getCurrentCard()->getControls()) {
        VxButton* item = VxButton::from(control);
        if (item && item->getMenuMode() == Mode::Cascade && item->getState(State::MenuShown) && item->getMenu())
            return item;
    }
    return nullptr;
}

} // namespace

// Follows one move through this menu and, by calling itself on the open cascade item, through the
// submenus below it. Each level takes the point in the coordinates of the stack that holds its
// button and converts it to those of its menu. It returns false just when there is no menu or no
// stack to track in.
bool VxButton::trackOpenMenu(int16_t givenX, int16_t givenY)
{
    VxStack* own = getStack();
    if (!m_menu || !own)
        return false;
    const VxObjectPin pin(*this);
    const auto [x, y] = pointerInOwnStack({givenX, givenY});
    m_mousePosition = {x, y};
    const VxPoint inMenu = VxStack::convertPoint(*own, *m_menu.get(), {x, y});
    if (m_menu->isOpen())
        m_menu->mouseMove(inMenu.x, inMenu.y);
    // Checked again because the move just passed on may have closed the menu or taken it away.
    if (!getState(State::MenuShown) || !m_menu)
        return true;
    // Only the item under the pointer stays armed, whichever of them the move reached.
    if (VxCard* card = m_menu->getCurrentCard()) {
        // The move above may have reached one item while another is still armed from before; that
        // one gets the move as well, so that it can see the pointer has left. An item whose
        // submenu is shown is passed over and stays armed.
        for (VxControl* control : card->getControls()) {
            VxButton* item = from(control);
            if (item && item->getState(State::Armed) && !item->getState(State::MenuShown) &&
                !VxUtilRectContainsPoint(item->getRect(), inMenu.x, inMenu.y))
                item->mouseMove(inMenu.x, inMenu.y);
        }
    }
    // A submenu follows the pointer too.
    if (VxButton* cascade = openCascadeOf(*m_menu.get());
        cascade && !VxUtilRectContainsPoint(cascade->getRect(), inMenu.x, inMenu.y))
        cascade->trackOpenMenu(inMenu.x, inMenu.y);

    const bool overMenu = liesIn(*m_menu.get(), inMenu);
    // Dragging along a row of pulldowns moves the open menu to the one under the pointer. It must
    // have the same owner and the same mouse button as this one.
    if (m_menuMode == Mode::Pulldown && !overMenu && !isMouseInside() && getOwner()) {
        // Without a card the loop runs over an empty list.
        for (VxControl* control : getCard() ? getCard()->getControls() : std::vector<VxControl*>{}) {
            VxButton* other = from(control);
            if (!other || other == this || other->getOwner() != getOwner() || other->m_menuMode != Mode::Pulldown ||
                other->m_menuMouseButton != m_menuMouseButton || !other->isVisible() || other->isDisabled() ||
                !VxUtilRectContainsPoint(other->getRect(), x, y) || !other->prepareMenu(false))
                continue;
            // The neighbour's menu was prepared as the last test of the condition, so it runs for
            // the button under the pointer alone, and this menu stays open if it fails. From here
            // the press moves over: this button gives up MousePressed, and the other gets the flag
            // and a MouseDown as if it had been pressed itself.
            closeMenu(false, true);
            setState(VxObjectState::MousePressed, false);
            other->setState(VxObjectState::MousePressed, true);
            other->m_mousePosition = {x, y};
            other->sendMessageWithNumbers(VxNames::MouseDown, {other->m_menuMouseButton});
            other->openMenu(true);
            return true;
        }
    } else if (((m_menuMode == Mode::Option && Vxlook == VxLook::Windows95 && VxNameIsEmpty(m_menuName)) ||
                m_menuMode == Mode::ComboBox) &&
               !overMenu && getState(VxObjectState::MousePressed)) {
        // Dragged past the list, the list follows one line at a time.
        if (VxField* list = VxMenuListOf(m_menu.get())) {
            // At least one, so that a text height of zero still moves the list.
            const int32_t line = std::max<int32_t>(list->getEffectiveTextHeight(), 1);
            // The direction comes from the button and not from the list: at or below the button's
            // bottom edge the amount is positive, anywhere else outside the menu it is negative.
            // Each call scrolls once.
            list->scrollVertically(y >= m_rect.bottom() ? line : -line, true);
        }
    } else if (m_menuMode == Mode::Cascade) {
        // The pointer elsewhere in the menu that holds this item closes the submenu: in a menu built from text, the
        // whole row of the item keeps it open; in a stack of one's own, the button itself.
        const bool keeps = m_menuItemKind == VxMenuItemKind::Item ? y >= m_rect.y && y < m_rect.bottom()
                                                                  : VxUtilRectContainsPoint(m_rect, x, y);
        // The last test keeps the submenu open when the pointer has left the parent menu
        // altogether; it has to be over another part of that menu to close this one.
        if (!overMenu && !keeps && getFlag(VxButtonFlags::AutoArm) && liesIn(*own, {x, y})) {
            closeMenu(false, true);
            setState(VxObjectState::MousePressed, false);
        }
    }
    // Not reached when a neighbour took over. Open submenus were tracked above, so their messages
    // come before this one.
    sendMessageWithNumbers(VxNames::MouseMove, {x, y});
    return true;
}

// Finds the deepest open menu under the point. The caller must make sure of getStack(), which is
// used here without a test.
VxButton* VxButton::findMenuLevelAt(VxPoint point)
{
    std::vector<VxButton*> levels{this};
    // The limit bounds the walk however the submenus are linked.
    while (levels.size() < kVxMaxMenuLevels && levels.back()->m_menu) {
        VxButton* cascade = openCascadeOf(*levels.back()->m_menu.get());
        if (cascade == nullptr)
            break;
        levels.push_back(cascade);
    }
    // Searched from the deepest level up, because a submenu can lie over the menu it came from and
    // then has to win.
    for (auto level = levels.rbegin(); level != levels.rend(); ++level) {
        VxStack& menu = *(*level)->m_menu.get();
        if (liesIn(menu, VxStack::convertPoint(*getStack(), menu, point)))
            return *level;
    }
    // Also the answer when the point is in no menu at all, so getting this button back does not
    // prove that the pointer is over its menu.
    return this;
}

// Finds the item under the point that leads to a submenu already showing. Unlike openCascadeOf it
// takes just items of kind Item, so a cascade button in a stack of one's own does not count.
VxButton* VxButton::cascadeItemAt(VxPoint point)
{
    VxStack* own = getStack();
    VxCard* card = m_menu && own ? m_menu->getCurrentCard() : nullptr;
    if (card == nullptr)
        return nullptr;
    const VxPoint inMenu = VxStack::convertPoint(*own, *m_menu.get(), point);
    if (!liesIn(*m_menu.get(), inMenu))
        return nullptr;
    for (VxControl* control : card->getControls()) {
        VxButton* item = from(control);
        if (item && item->isVisible() && item->m_menuMode == Mode::Cascade &&
            item->m_menuItemKind == VxMenuItemKind::Item && item->getState(State::MenuShown) &&
            VxUtilRectContainsPoint(item->getRect(), inMenu.x, inMenu.y))
            return item;
    }
    return nullptr;
}

// A press picks nothing; that is left to releaseWithMenuOpen. It either goes to the list's
// scrollbar or is tracked as a move to the same place.
bool VxButton::pressWithMenuOpen(uint16_t button)
{
    VxStack* own = getStack();
    // A press of another mouse button is swallowed, so it neither picks nor closes. A
    // m_menuMouseButton of 0 accepts any button.
    if (!m_menu || !own || (m_menuMouseButton != 0 && button != m_menuMouseButton))
        return true;
    const VxObjectPin pin(*this);
    const VxPoint point = pointerInOwnStack(m_mousePosition);
    const VxPoint inMenu = VxStack::convertPoint(*own, *m_menu.get(), point);
    // The scrollbar of a list works as it does anywhere, and gets the release too.
    VxField* list = VxMenuListOf(m_menu.get());
    if (getState(State::ListScrolls) && list && liesIn(*m_menu.get(), inMenu) &&
        inMenu.x >= int32_t(m_menu->getRect().width) - int32_t(list->scrollbars().width)) {
        // Tells releaseWithMenuOpen to pass the release to the menu instead of picking a line. The
        // strip tested is as wide as the scrollbar: with a menu of 200 and a scrollbar of 16 it
        // starts at x 184.
        setState(State::PressHandedOn, true);
        // Goes first because mouseDown takes no position of its own.
        m_menu->mouseMove(inMenu.x, inMenu.y);
        m_menu->mouseDown(button);
        return true;
    }
    // The item that the keys chose gives way to the mouse, in the menu under the press: the items that lead to
    // the submenus on the way there keep them open.
    VxButton* level = findMenuLevelAt(point);
    VxCard* card = level->m_menu ? level->m_menu->getCurrentCard() : nullptr;
    if (card && !level->cascadeItemAt(point))
        card->focusOut();
    trackOpenMenu(point.x, point.y);
    return true;
}

// The order of the tests matters: a press handed to the scrollbar comes first, then a pulldown
// released on its own button, then a click that just opened the menu, then an item whose submenu
// is open. What is left is a pick or a release outside the items.
bool VxButton::releaseWithMenuOpen(uint16_t button)
{
    const VxObjectPin pin(*this);
    m_mousePosition = pointerInOwnStack(m_mousePosition);
    if (getState(State::PressHandedOn)) {
        // Cleared before the release is passed on, so the next release is judged afresh.
        setState(State::PressHandedOn, false);
        return m_menu ? m_menu->mouseUp(button, false) : true;
    }
    if (m_menuMode == Mode::Pulldown && isMouseInside()) {
        // The first release on the button leaves the menu open, and the flag makes the second one
        // close it and end as a click with MouseUp.
        if (!getState(State::PulldownLeftOpen)) {
            // The menu stays open, and the keys work it from its first item.
            setState(State::PulldownLeftOpen, true);
            setState(VxObjectState::MousePressed, false);
            if (m_menu)
                m_menu->focusFirstMenuItem();
            return true;
        }
        closeMenu(true, true);
        setState(VxObjectState::MousePressed, false);
        setState(State::Visited, true);
        sendMessageWithNumbers(VxNames::MouseUp, {button});
        return true;
    }
    // A click that only opened the menu leaves it open, for the next click to pick from.
    const bool isQuick = (m_menuMode == Mode::Option || m_menuMode == Mode::ComboBox) &&
                         VxMenuClock() - Vxmenugesture.openTime < kQuickClickSeconds;
    // The distance is measured for popups alone, and neither axis may exceed Vxdragdelta. Option
    // menus and combo boxes go by the time since opening instead.
    const VxPoint pointer = VxMenuPointerOnScreen();
    const bool isClick = m_menuMode == Mode::Popup &&
                         std::abs(pointer.x - Vxmenugesture.openPosition.x) <= Vxdragdelta &&
                         std::abs(pointer.y - Vxmenugesture.openPosition.y) <= Vxdragdelta;
    if (isQuick || isClick) {
        // The button comes up but the menu stays open, and no message is sent.
        setState(VxObjectState::MousePressed, false);
        return true;
    }

    VxOwnedString text;
    uint16_t number = 0;
    VxButton* level = getStack() ? findMenuLevelAt(m_mousePosition) : this;
    const VxObjectPin levelPin(*level);
    // A release on an item whose submenu is open picks nothing and leaves the menus open, for a click in the submenu.
    if (level->cascadeItemAt(m_mousePosition)) {
        setState(VxObjectState::MousePressed, false);
        return true;
    }
    // Set for exactly the time of menuMouseUp; a return added between the two assignments would
    // leave it on.
    Vxmenugesture.pickInProgress = true;
    const bool found =
        level->m_menu && getStack() &&
        level->m_menu->menuMouseUp(button, VxStack::convertPoint(*getStack(), *level->m_menu.get(), m_mousePosition),
                                   text, number);
    Vxmenugesture.pickInProgress = false;
    if (found && level != this) {
        // A pick in a submenu is resolved by the button that owns that submenu, with its own
        // history and message; after that the whole chain is closed from this button.
        level->resolvePick(text, number, false);
        closeMenu(true, true);
    } else if (found && !getState(State::DeliveringPick)) {
        // Not done while DeliveringPick is set, because the pick has then been sent already and
        // would arrive twice.
        resolvePick(text, number, false);
    } else if (!found) {
        // Nothing was picked. The menu stays open if the pointer is inside the button and no
        // handler kept the message; in other cases it closes.
        const VxExecStatus status = sendMessageWithNumbers(VxNames::MouseRelease, {button});
        if (!(isMouseInside() && (status == VxExecStatus::NotHandled || status == VxExecStatus::Pass)))
            closeMenu(true, true);
    }
    setState(State::DeliveringPick | VxObjectState::MousePressed, false);
    Vxmenugesture.firstOpener.reset();
    redrawIfOpen();
    // If the button itself is no longer open by now, its menu is freed here.
    if (!isOpen())
        freeMenu(false);
    return true;
}

void VxButton::resolvePick(VxStringRef text, uint16_t number, bool)
{
    // The menu closes before any message goes out, so handlers run without it on the screen.
    closeMenu(true, true);
    if (m_menuMode == Mode::Option || m_menuMode == Mode::ComboBox) {
        // Must be read before storeMenuHistory replaces the line number that it comes from.
        const VxOwnedString previous = getMenuLine(m_menuHistory);
        storeMenuHistory(number);
        m_label = VxRetained(text);
        setFlag(VxButtonFlags::HasLabel, true);
        // The label and the entry field get the new text before deliverMenuPick, so a handler that
        // asks the button finds the pick in place.
        if (m_entryField)
            m_entryField->replaceAllText(0, text);
        redrawIfOpen();
        // As from any other menu, a pick that no handler took ends as a click.
        const VxExecStatus status = deliverMenuPick(text, previous);
        if (status == VxExecStatus::Pass || status == VxExecStatus::NotHandled)
            sendMessageWithNumbers(VxNames::MouseUp, {m_menuMouseButton});
        return;
    }
    // A number of 0 stands for no line and leaves the history as it was.
    if (number != 0)
        storeMenuHistory(number);
    sendMenuPick(text);
}

// The next pulldown of the card that can show its menu, one way or the other, around the end.
VxButton* VxButton::findNeighbourPulldown(bool forwards)
{
    VxCard* card = getCard();
    if (!card)
        return nullptr;
    // This button goes in without the tests that the others must pass, since its place is what the
    // neighbours are counted from. The order is that of the card's controls.
    std::vector<VxButton*> pulldowns;
    for (VxControl* control : card->getControls()) {
        VxButton* button = from(control);
        if (button && (button == this || (button->m_menuMode == Mode::Pulldown && button->getOwner() == getOwner() &&
                                          button->m_menuMouseButton == m_menuMouseButton && button->isVisible() &&
                                          !button->isDisabled())))
            pulldowns.push_back(button);
    }
    const auto self = std::ranges::find(pulldowns, this);
    if (pulldowns.size() < 2 || self == pulldowns.end())
        return nullptr;
    const size_t index = size_t(self - pulldowns.begin());
    // Going back adds the size less one, so the unsigned index cannot fall below zero: with three
    // pulldowns, back from index 0 is (0 + 2) % 3 = 2, and forwards from 2 is 3 % 3 = 0.
    return pulldowns[(index + (forwards ? 1 : pulldowns.size() - 1)) % pulldowns.size()];
}

// True means that the key was used. Most keys are offered to the open menu first, which may hold a
// submenu or a list, and are handled here if it does not take them.
bool VxButton::keyWithMenuOpen(VxStringRef text, uint32_t key)
{
    const VxObjectPin pin(*this);
    switch (key) {
    case VxKeys::Escape: closeMenu(true, true); return true;
    case VxWheelKeys::VerticalNegative:
    case VxWheelKeys::VerticalPositive:
    case VxWheelKeys::HorizontalNegative:
    case VxWheelKeys::HorizontalPositive:
        if (VxField* list = VxMenuListOf(m_menu.get()))
            return list->keyDown(text, key);
        return false;
    case VxKeys::Space:
    case VxKeys::Return:
    case VxKeys::KeypadEnter: {
        VxOwnedString picked;
        uint16_t number = 0;
        if (VxField* list = VxMenuListOf(m_menu.get())) {
            const std::vector<uint32_t> lines = list->getHilitedLines();
            // The first hilited line is the choice, held to 16 bits; 0 means none, and the menu
            // itself is then asked for the pick.
            number = lines.empty() ? 0 : uint16_t(std::min<uint32_t>(lines.front(), UINT16_MAX));
            picked = getMenuLine(number);
        }
        // A hilited line without text is not a pick.
        const bool found =
            number != 0 ? !VxStringIsEmpty(picked) : m_menu && m_menu->menuKeyDown(text, key, picked, number);
        if (getState(State::DeliveringPick)) {
            // A submenu took the key and delivered its item, with the path to it.
            setState(State::DeliveringPick, false);
            closeMenu(true, true);
        } else if (found) {
            resolvePick(picked, number, true);
            setState(State::DeliveringPick, false);
        } else if (!m_menu || !openCascadeOf(*m_menu.get())) {
            // No pick and no submenu open: the menu closes, and MouseRelease reports it as a mouse
            // release outside the items would. With a submenu open, it stays.
            closeMenu(true, true);
            sendMessageWithNumbers(VxNames::MouseRelease, {m_menuMouseButton});
        }
        return true;
    }
    case VxKeys::Tab:
    case VxKeys::Left:
    case VxKeys::Right: {
        if (m_menu && m_menu->keyDown(text, key))
            return true;
        if (m_menuMode == Mode::Cascade) {
            // Left closes this submenu and is used up by that. Right and Tab close it too but are
            // reported as unused, so that the level above can go on to the next pulldown.
            closeMenu(false, key != VxKeys::Left);
            return key == VxKeys::Left;
        }
        VxButton* next = m_menuMode == Mode::Pulldown ? findNeighbourPulldown(key != VxKeys::Left) : nullptr;
        // The neighbour is prepared before this menu closes, so if it has nothing to show, the
        // open menu stays.
        if (next == nullptr || next == this || !next->prepareMenu(false))
            return true;
        closeMenu(false, true);
        next->sendMessageWithNumbers(VxNames::MouseDown, {next->m_menuMouseButton});
        next->openMenu(true);
        return true;
    }
    case VxKeys::Up:
    case VxKeys::Down:
        if (VxField* list = VxMenuListOf(m_menu.get())) {
            // The hilite of a list moves from line to line.
            const std::vector<uint32_t> hilited = list->getHilitedLines();
            const uint32_t count = uint32_t(std::max<size_t>(VxMenuCountLines(list->GetText(0)), 1));
            uint32_t line = hilited.empty() ? 0 : hilited.front();
            line = key == VxKeys::Down ? std::min(line + 1, count) : std::max<uint32_t>(line, 2) - 1;
            list->hiliteLineNumbers({&line, 1}, true);
            return true;
        }
        if (m_menu && m_menu->keyDown(text, key))
            return true;
        if (!m_menu || !m_menu->moveMenuFocus(key == VxKeys::Down))
            return false;
        m_menu->keepMenuItemVisible();
        return true;
    default: return pickByMnemonic(key);
    }
}

bool VxButton::pickByMnemonic(uint32_t key)
{
    VxCard* card = m_menu ? m_menu->getCurrentCard() : nullptr;
    // Leaves out codes that do not fit one UTF-16 unit, since a mnemonic is compared with a single
    // character of the label.
    if (card == nullptr || key == 0 || key > 0xFFFF)
        return false;
    const uint32_t wanted = VxUtilFoldCharCode(key);
    for (VxControl* control : card->getControls()) {
        VxButton* item = from(control);
        if (!item || item->m_mnemonic == 0 || item->isDisabled())
            continue;
        const VxStringRef label = item->computeShownLabel();
        // The mnemonic counts from 1: 2 in "Exit" is the character at index 1, "x". The length is
        // tested first, because the shown label can be shorter than the position.
        if (item->m_mnemonic > VxStringGetLength(label) ||
            VxUtilFoldCharCode(VxStringGetCharAtIndex(label, item->m_mnemonic - 1)) != wanted)
            continue;
        const VxObjectPin itemPin(*item);
        // With a named menu the item is a button in its own right, so it is activated after the
        // menu closes, and no pick is resolved.
        if (!VxNameIsEmpty(m_menuName)) {
            closeMenu(true, true);
            item->activate(key);
            return true;
        }
        uint32_t number = 0;
        card->countObjects(VxObjectType::Button, VxControlFilter::None, item, number);
        // Retained first, because resolvePick closes the menu, and the item with it, before it
        // uses the text.
        const VxOwnedString picked = VxRetained(item->getItemText());
        resolvePick(picked, uint16_t(std::min<uint32_t>(number, UINT16_MAX)), true);
        return true;
    }
    // With the option key, a mnemonic of another menu opens that one.
    if (Vxmodifierstate & VxModifiers::Option) {
        VxControl* other = Vxstacks.findMenuMnemonic(char32_t(key));
        VxButton* button = from(other);
        // prepareMenu stands last, so it is not run for a button that is hidden or disabled, and
        // this menu closes just when the other can open.
        if (button && button != this && button->isVisible() && !button->isDisabled() && button->prepareMenu(false)) {
            closeMenu(true, true);
            button->sendMessageWithNumbers(VxNames::MouseDown, {button->m_menuMouseButton});
            button->openMenu(true);
            return true;
        }
    }
    return false;
}
