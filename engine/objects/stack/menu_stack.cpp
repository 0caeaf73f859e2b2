// A stack that shows a button's menu: one card with a control for each item, which gets no messages of its own. Picks
// by the mouse or the keys are turned into the item's text and number here.

#include "engine/controls/button/button.h"
#include "engine/controls/field/field.h"
#include "engine/core/defined_above/control_theme.h"
#include "engine/core/defined_above/screen_device.h"
#include "engine/core/global_names.h"
#include "engine/core/settings/appearance.h"
#include "engine/core/theme/theme.h"
#include "engine/drawing/context.h"
#include "engine/objects/card.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/stack/stack.h"
#include "foundation/numeric.h"
#include "foundation/string.h"

#include <algorithm>
#include <tuple>

namespace {

// The line of a list that lies at a point, counted from 1; 0 for none.
uint32_t listLineAt(VxField& field, std::optional<VxPoint> at)
{
    // Without a point, as for a pick by key, the first hilited line counts.
    const std::vector<uint32_t> hilited = field.getHilitedLines();
    if (!at)
        return hilited.empty() ? 0 : hilited.front();
    // At least 1, because it is the divisor below.
    const int32_t lineHeight = std::max<int32_t>(field.getEffectiveTextHeight(), 1);
    const int32_t top = field.getRect().y + field.getMargins().top - field.getVScroll();
    return at->y < top ? 0 : uint32_t((at->y - top) / lineHeight + 1);
}

// The text a menu item reports, and its number among the card's controls or, for a list, its line.
bool describeItem(VxCard& card, VxControl& item, std::optional<VxPoint> at, VxOwnedString& text, uint16_t& number)
{
    if (const VxButton* button = VxButton::from(&item)) {
        if (button->getMenuItemKind() == VxMenuItemKind::Separator || button->isDisabled())
            return false;
        text = VxRetained(button->getItemText());
    } else if (VxField* field = VxField::from(&item)) {
        const uint32_t line = listLineAt(*field, at);
        const VxOwnedString all = field->GetText(0);
        const std::vector<VxRange> lines = VxStringBreakIntoChunks(all, u'\n', VxStringOptions::Exact);
        // listLineAt does not know how many lines there are, so a point below the text gives a
        // number past the end. An empty line is no pick either.
        if (line == 0 || line > lines.size() || lines[line - 1].length == 0)
            return false;
        std::u16string units(lines[line - 1].length, u'\0');
        VxStringGetChars(all, lines[line - 1], units.data());
        text = VxStringFromUTF16(units);
        number = uint16_t(std::min<uint32_t>(line, UINT16_MAX));
        return true;
    } else {
        return false;
    }
    uint32_t count = 0;
    card.countObjects(item.getType(), VxControlFilter::None, &item, count);
    // Limited instead of cut off: 70000 becomes 65535, where a plain cast would give 4464.
    number = uint16_t(std::min<uint32_t>(count, UINT16_MAX));
    return true;
}

} // namespace

// Turns this stack into a menu of fixed size: it takes over the items, puts them on one card made
// from the template card, and makes that card current without opening it. Messages are turned off
// for the stack, the card and each item.
void VxStack::createMenu(std::vector<std::unique_ptr<VxControl>> items, uint16_t width, uint16_t height)
{
    m_menu.isMenuStack = true;
    allowMessages(false);
    setFlag(VxStackFlags::Resizable, false);
    m_rect.width = width;
    m_rect.height = height;
    // With equal limits the window can take no other size.
    m_windowSettings.minWidth = m_windowSettings.maxWidth = width;
    m_windowSettings.minHeight = m_windowSettings.maxHeight = height;
    VxCard& card = appendCard(std::make_unique<VxCard>(*Vxtemplatecard));
    card.allowMessages(false);
    card.setFlag(VxObjectFlags::ShowBorder, true);
    // A field in first place means that the menu is a list, which changes the frame and the
    // colours below.
    const bool firstIsField = !items.empty() && items.front()->getType() == VxObjectType::Field;
    const bool themed = Vxcurtheme != nullptr;
    // A thin flat frame is used for the Macintosh look, for a list in any look but Motif, and
    // whenever there is a theme. Otherwise the card keeps the border width it got from the
    // template.
    if (Vxlook == VxLook::Macintosh || (firstIsField && Vxlook != VxLook::Motif) || themed) {
        card.appearance().borderWidth = 1;
        card.setFlag(VxObjectFlags::ThreeD, false);
    }
    // A menu takes the theme's menu colours for whatever its button does not set itself; a list keeps the colours of
    // a list, and takes only the frame.
    const VxObject* owner = getOwner();
    if (themed && owner) {
        using Role = VxThemeColorRole;
        constexpr std::tuple<VxColorSlot, Role, uint32_t> kMenuColors[] = {
            {VxColorSlot::Background, Role::Background, 0},
            {VxColorSlot::Border, Role::Border, 0},
            {VxColorSlot::Foreground, Role::Text, 0},
            {VxColorSlot::Hilite, Role::Background, VxThemeState::Selected},
        };
        const VxObjectPaints& own = owner->appearance().paints;
        for (const auto& [slot, role, state] : kMenuColors) {
            // A slot is left alone when the button sets a colour or a pattern for it. The colours
            // that remain are set on the stack, not on its card.
            if ((firstIsField && slot != VxColorSlot::Border) || own.color(slot) || own.pattern(slot))
                continue;
            if (const std::optional<VxColor> color =
                    VxPlatformGetControlThemeColor(VxThemeControlType::Menu, state, role))
                appearance().paints.setColor(slot, {*color});
        }
    }
    card.setSize(width, height);
    for (std::unique_ptr<VxControl>& item : items) {
        item->setId(newObjectId());
        item->allowMessages(false);
        card.newControl(appendControl(std::move(item)));
    }
    m_currentCard = &card;
}

void VxStack::setMenuAnchor(uint16_t number, int16_t whenMissing)
{
    // Set first, so that it stays when there is no card, or when the number is 0 or higher than
    // the number of buttons.
    m_menu.anchor = uint16_t(whenMissing);
    if (!m_currentCard)
        return;
    uint16_t seen = 0;
    for (VxControl* control : m_currentCard->getControls()) {
        // Only buttons are counted, and the anchor is the middle of the wanted one: y 40 and
        // height 20 give 50.
        if (control->getType() == VxObjectType::Button && ++seen == number) {
            m_menu.anchor = uint16_t(control->getRect().y + control->getRect().height / 2);
            return;
        }
    }
}

bool VxStack::menuMouseUp(uint16_t button, VxPoint at, VxOwnedString& text, uint16_t& number)
{
    if (!m_currentCard)
        return false;
    VxControl* item = nullptr;
    for (VxControl* control : m_currentCard->getControls()) {
        // The loop does not stop at a hit, so of controls that overlap the last one wins.
        if (control->isVisible() && VxUtilRectContainsPoint(control->getRect(), at.x, at.y))
            item = control;
    }
    // A release outside the menu picks the focused item; one inside it that hits no item picks
    // nothing.
    if (item == nullptr && !VxUtilRectContainsPoint({0, 0, m_rect.width, m_rect.height}, at.x, at.y))
        item = m_currentCard->getFocusedControl();
    // An item that opens a submenu is no pick in itself.
    if (VxButton* cascade = VxButton::from(item); cascade && cascade->getMenuMode() == VxButtonMenuMode::Cascade)
        item = nullptr;
    // The item is described before the card handles the release, so the answer does not depend on
    // what mouseUp changes.
    const bool found = item && describeItem(*m_currentCard, *item, at, text, number);
    m_currentCard->mouseUp(button, false);
    return found;
}

bool VxStack::menuKeyDown(VxStringRef keyText, uint32_t key, VxOwnedString& text, uint16_t& number)
{
    if (!m_currentCard)
        return false;
    VxControl* item = m_currentCard->getFocusedControl();
    // An item that leads to a submenu is no pick: the key goes to it, to open the submenu or pick from it, and the
    // item keeps the focus so that the submenu goes on taking keys.
    if (VxButton* cascade = VxButton::from(item); cascade && cascade->getMenuMode() == VxButtonMenuMode::Cascade) {
        const VxObjectPin pin(*cascade);
        cascade->keyDown(keyText, key);
        return false;
    }
    const bool found = item && describeItem(*m_currentCard, *item, std::nullopt, text, number);
    // The focus goes whether or not the item could be picked.
    m_currentCard->focus().keyboard.reset();
    return found;
}

bool VxStack::moveMenuFocus(bool forwards)
{
    if (!m_currentCard)
        return false;
    std::vector<VxControl*> items = m_currentCard->getControls();
    // Only enabled buttons that are not separators take the focus. When none is left, the focus
    // stays as it is.
    std::erase_if(items, [](VxControl* item) {
        const VxButton* button = VxButton::from(item);
        return !button || button->isDisabled() || button->getMenuItemKind() == VxMenuItemKind::Separator;
    });
    if (items.empty())
        return false;
    VxControl* current = m_currentCard->focus().keyboard.get();
    // Wraps round at both ends. When the focus is nowhere among the items, going forwards starts
    // at the first and backwards at the last.
    auto at = std::ranges::find(items, current);
    if (at == items.end())
        at = forwards ? items.begin() : items.end() - 1;
    else if (forwards)
        at = at + 1 == items.end() ? items.begin() : at + 1;
    else
        at = at == items.begin() ? items.end() - 1 : at - 1;
    // The old item is disarmed before the new one is armed. In a menu with one item both are the
    // same control, and the other order would leave it disarmed.
    if (current)
        current->setState(VxButtonState::Armed | VxObjectState::KeyboardFocus, false);
    m_currentCard->focus().keyboard = *at;
    (*at)->setState(VxButtonState::Armed | VxObjectState::KeyboardFocus, true);
    if (current)
        current->redrawIfOpen();
    (*at)->redrawIfOpen();
    return true;
}

bool VxStack::focusFirstMenuItem()
{
    if (!m_currentCard)
        return false;
    // With the focus cleared, moveMenuFocus has no place to go on from and so takes the first
    // item.
    if (VxControl* current = m_currentCard->focus().keyboard.get()) {
        current->setState(VxButtonState::Armed | VxObjectState::KeyboardFocus, false);
        current->redrawIfOpen();
        m_currentCard->focus().keyboard.reset();
    }
    return moveMenuFocus(true);
}

bool VxStack::findAcceleratedItem(uint32_t key, uint8_t modifiers, VxOwnedString& text, bool& disabled)
{
    if (!m_currentCard)
        return false;
    for (VxControl* control : m_currentCard->getControls()) {
        VxButton* item = VxButton::from(control);
        if (item == nullptr)
            continue;
        // A key of 0 means that the item has no accelerator, so it matches nothing. The modifiers
        // must be exactly equal.
        if (item->getAcceleratorKey() != 0 && item->getAcceleratorKey() == key && item->GetAccelMods() == modifiers) {
            text = VxRetained(item->getItemText());
            disabled = item->isDisabled();
            return true;
        }
        // A submenu is searched as soon as its item is reached, before the items that follow. The
        // test against `this` keeps a menu from searching itself again without end.
        VxStack* submenu = item->getMenuMode() == VxButtonMenuMode::Cascade ? item->getMenu() : nullptr;
        if (submenu && submenu != this && submenu->findAcceleratedItem(key, modifiers, text, disabled)) {
            // Each level puts its own item in front on the way back: C in the submenu of B, which
            // is in the submenu of A, is reported as the path A, B, C.
            text = VxMenuJoinPath({VxRetained(item->getItemText()), text});
            return true;
        }
    }
    return false;
}

// Scrolling a menu that is taller than its window

namespace {

// The height of the strip that an arrow covers at a cut end, and that the focused item is kept
// clear of.
constexpr int32_t kScrollBand = 16;
constexpr int32_t kArrowWidth = 10;
constexpr int32_t kArrowHeight = 5;
constexpr int32_t kArrowInset = 4;

} // namespace

bool VxStack::isMenuCut() const
{
    // The scroll becomes negative as the items move up, so the menu ends at scroll + fullHeight.
    // With a window 200 high and a full height of 300, a scroll of -60 puts the end at 240, which
    // is cut; at -100 it is 200 and fits.
    return m_menu.isMenuStack && m_rect.height < m_menu.scroll + int32_t(m_menu.fullHeight);
}

void VxStack::scrollMenu(int32_t amount, bool redraw)
{
    if (!m_currentCard || amount == 0)
        return;
    // The items themselves are moved, and m_menu.scroll keeps the sum of the moves, so that the
    // distance to either end can be worked out later.
    for (VxControl* item : m_currentCard->getControls())
        item->setRect(VxUtilRectOffset(item->getRect(), 0, amount));
    m_menu.scroll = VxSaturate<int16_t>(m_menu.scroll + amount);
    if (redraw && isOpen() && isVisible())
        dirtyAll();
}

void VxStack::keepMenuItemVisible()
{
    VxControl* item = m_currentCard ? m_currentCard->getFocusedControl() : nullptr;
    if (item == nullptr)
        return;
    const int32_t height = m_rect.height;
    const VxRectangle& rect = item->getRect();
    if (isMenuCut() && rect.bottom() > height - kScrollBand) {
        // Both amounts are negative, so the larger is the shorter way. With a height of 200, a
        // scroll of -60, a full height of 300 and an item ending at 230, wanted is -46 and
        // furthest is -56, and the items move up by 46.
        const int32_t wanted = height - kScrollBand - rect.bottom();
        // The last item may come as far as the band where the arrow was.
        const int32_t furthest = height - kScrollBand - (m_menu.scroll + int32_t(m_menu.fullHeight));
        scrollMenu(std::max(wanted, furthest), true);
    } else if (rect.y < kScrollBand && m_menu.scroll < 0) {
        // Moves down, but not past the unscrolled position: at a scroll of -10, an item at y -4
        // asks for 20 and gets 10.
        scrollMenu(std::min<int32_t>(-m_menu.scroll, kScrollBand - rect.y), true);
    }
}

bool VxStack::followPointerInMenu(int16_t x, int16_t y)
{
    constexpr int16_t kStartBand = 8;
    const int32_t height = m_rect.height;
    // A full height of 0 turns scrolling by the pointer off.
    const bool scrolls = m_menu.fullHeight != 0 && (height != m_menu.fullHeight || m_menu.scroll != 0);
    const VxControl* under = m_currentCard ? m_currentCard->getMouseControl() : nullptr;
    // Right of the menu the pointer may be on its way into a cascade that is open.
    const bool followed = x < m_rect.width || (under && !under->getState(VxButtonState::MenuShown));
    // A movement that does not count leaves scrolling under way as it is and only reports it.
    if (!scrolls || !followed)
        return m_menu.scrolling != VxMenuScrolling::None;

    using enum VxMenuScrolling;
    VxMenuScrolling wanted = None;
    // Beyond the edge it goes faster. In a menu 200 high that is cut at both ends, y 5 scrolls
    // slowly and y -1 fast towards the start, y 190 slowly and y 200 fast towards the end.
    if (y < kStartBand && m_menu.scroll < 0)
        wanted = y < 0 ? FastTowardsStart : TowardsStart;
    else if (isMenuCut() && y >= height - kScrollBand)
        wanted = y >= height ? FastTowardsEnd : TowardsEnd;
    const VxMenuScrolling earlier = std::exchange(m_menu.scrolling, wanted);
    if (wanted == None) {
        // The pointer has left the bands, so the timer for the next step is dropped.
        if (earlier != None)
            Vxscreen->cancelMessageObject(*this, VxNames::Internal2);
        return false;
    }
    // Only a start from rest takes a step at once. After a change of speed or direction the timer
    // already set goes on with the new mode, so there are not two timers running side by side.
    if (earlier == None)
        scrollMenuOneStep();
    // Read again, since the first step may have reached the end and stopped the scrolling.
    return m_menu.scrolling != None;
}

// Each step is one item high; the last one goes only as far as the end of the menu, and ends the scrolling.
void VxStack::scrollMenuOneStep()
{
    constexpr uint32_t kSlowMilliseconds = 50;
    constexpr uint32_t kFastMilliseconds = 20;
    using enum VxMenuScrolling;
    const VxMenuScrolling scrolling = m_menu.scrolling;
    if (!isOpen() || !m_currentCard || scrolling == None)
        return;
    const VxControl* first = m_controls.first();
    // Items may be missing or have no height; a step of at least 1 still gets to the end.
    const int32_t step = std::max(first ? int32_t{first->getRect().height} : 0, 1);
    const bool towardsEnd = scrolling == TowardsEnd || scrolling == FastTowardsEnd;
    // How far the items can still move. With a height of 200, a full height of 300 and a scroll of
    // -90, 10 are left towards the end and 90 towards the start. A step of 20 towards the end is
    // then cut to 10 and is the last.
    const int32_t left = towardsEnd ? m_menu.scroll + int32_t(m_menu.fullHeight) - m_rect.height : -m_menu.scroll;
    if (step >= left)
        m_menu.scrolling = None;
    // keepMenuItemVisible can take the items a band's height past the end. What is left is then
    // negative, and the clamp makes the distance 0 instead of moving them back.
    const int32_t distance = std::clamp(left, 0, step);
    scrollMenu(towardsEnd ? -distance : distance, true);
    if (m_menu.scrolling != None) {
        const bool fast = m_menu.scrolling == FastTowardsStart || m_menu.scrolling == FastTowardsEnd;
        Vxscreen->addTimer(*this, VxNames::Internal2, fast ? kFastMilliseconds : kSlowMilliseconds);
    }
}

void VxStack::drawMenuScrollArrows(VxDrawingContext& context, const VxRectangle&)
{
    if (!m_currentCard)
        return;
    const int32_t width = m_rect.width;
    const auto drawBand = [&](int32_t top, bool up) {
        const VxRectangle band = VxUtilMakeRect(0, top, width, kScrollBand);
        // The background is filled first, so that the items under the band do not show behind the
        // arrow.
        m_currentCard->setForeground(context, VxColorSlot::Background);
        context.fillRect(band);
        m_currentCard->setForeground(context, VxColorSlot::Foreground);
        const int32_t middle = width / 2;
        // The upper band has its tip at 4 and its base at 9. For the lower band of a menu 200
        // high, which begins at 184, the tip is at 196 and the base at 191.
        const int32_t tip = up ? top + kArrowInset : top + kScrollBand - kArrowInset;
        const int32_t base = up ? tip + kArrowHeight : tip - kArrowHeight;
        const VxPoint arrow[] = {VxUtilMakePoint(middle - kArrowWidth / 2, base),
                                 VxUtilMakePoint(middle + kArrowWidth / 2, base), VxUtilMakePoint(middle, tip)};
        context.fillPolygon(arrow);
    };
    if (m_menu.scroll < 0)
        drawBand(0, true);
    if (isMenuCut())
        drawBand(m_rect.height - kScrollBand, false);
}
