// The menu that a button shows: a stack of its own with a button for each item (or a list field), built from the menu
// text when it is first needed; or another stack, named by menuName. Opening and closing it; menu_tracking.cpp follows
// the gesture while it is open.

#include "engine/controls/button/button.h"
#include "engine/controls/button/menu_levels.h"

#include "engine/controls/field/field.h"
#include "engine/core/defined_above/screen_device.h"
#include "engine/core/engine_state.h"
#include "engine/core/global_names.h"
#include "engine/core/input_state.h"
#include "engine/core/settings/input.h"
#include "engine/core/theme/theme.h"
#include "engine/core/util/scoped_value.h"
#include "engine/drawing/fonts/font.h"
#include "engine/objects/card.h"
#include "engine/objects/dispatcher.h"
#include "engine/objects/properties/value_types.h"
#include "engine/objects/stack/stack.h"
#include "engine/objects/stack/stack_list.h"
#include "engine/system/text_encodings.h"
#include "foundation/string.h"

#include <algorithm>

namespace {

using Mode = VxButtonMenuMode;
namespace State = VxButtonState;

constexpr uint16_t kItemSpacing = 4;
// The two item patterns differ in bit 0x4 alone. The builder takes one of them for the whole menu,
// submenus included.
constexpr uint32_t kItemFlags = 0x20156947;
constexpr uint32_t kCheckItemFlags = 0x20156943;
constexpr uint32_t kSeparatorFlags = 0x1927;
constexpr uint16_t kSeparatorHeight = 2;
constexpr int32_t kOptionIndicatorWidth = 12;

// Scans the raw text because the builder needs the answer before its first item is added: one
// checked line changes the flags and the width of the whole menu. The mark counts at the start of
// a line or right after a leading "(".
bool anyLineIsChecked(VxStringRef text)
{
    const std::u16string units = VxStringConvertToUnicode(text);
    size_t start = 0;
    // start may equal the length: "Cut\n" leaves it at 4, where substr gives an empty line and the
    // failed search for a newline ends the loop.
    while (start <= units.size()) {
        const std::u16string_view line = std::u16string_view(units).substr(start);
        if (line.starts_with(u"!") || line.starts_with(u"(!"))
            return true;
        const size_t end = units.find(u'\n', start);
        if (end == units.npos)
            break;
        start = end + 1;
    }
    return false;
}

// The text shown for an accelerator: the modifiers as the keys are named here, then the key.
VxOwnedString acceleratorText(const VxMenuItem& item)
{
    std::string text;
    namespace Modifiers = VxAcceleratorModifiers;
    // Control is written as Super and Command as Ctrl. The order of the tests is the order shown:
    // Command and Shift with key 83 give "Ctrl+Shift+S".
    if (item.acceleratorModifiers & Modifiers::Control)
        text += "Super+";
    if (item.acceleratorModifiers & Modifiers::Command)
        text += "Ctrl+";
    if (item.acceleratorModifiers & Modifiers::Alt)
        text += "Alt+";
    if (item.acceleratorModifiers & Modifiers::Shift)
        text += "Shift+";
    VxOwnedString key;
    if (!VxStringIsEmpty(item.acceleratorName)) {
        key = item.acceleratorName;
    } else if (item.acceleratorKey <= 126) {
        const char character = char(item.acceleratorKey);
        key = VxStringFromNative({&character, 1});
    } else if (item.acceleratorKey >= 0x1000000 && item.acceleratorKey <= 0x1FFFFFF) {
        // These codes carry a Unicode code point in their low 21 bits: 0x10020AC gives 0x20AC, the
        // euro sign.
        const char32_t point = item.acceleratorKey & 0x1FFFFF;
        key = VxStringFromUTF16(std::u16string(1, char16_t(point)));
    } else {
        key = VxRetained(kVxEmptyString);
    }
    // The modifier names are plain ASCII, so they can be widened to UTF-16 one byte at a time.
    return VxStringFromUTF16(std::u16string(text.begin(), text.end()) + VxStringConvertToUnicode(key));
}

} // namespace

// Builds one stack for each level of a menu from the parsed lines.
class VxButtonMenuBuilder final : public VxMenuParseCallback {
public:
    VxButtonMenuBuilder(VxButton& top, bool checkItems) : m_top(top), m_checkItems(checkItems)
    {
        m_font = top.copyFont();
        m_levels.push_back({&top, {}, 1, 0, 0});
    }

    // The open levels follow the depth of the items. For depths 0, 1, 1, 0 the second item opens a
    // level owned by the first button, and the fourth closes it, which turns that button into a
    // submenu. A jump from 0 to 3 opens a single level, and a first item that is indented stays on
    // the top level, as there is no button yet to own another.
    void item(VxMenuItem& item) override
    {
        const size_t depth = std::min<size_t>(item.depth, kVxMaxMenuLevels - 1);
        if (depth + 1 > m_levels.size() && !m_levels.back().items.empty() && m_levels.size() < kVxMaxMenuLevels)
            m_levels.push_back({m_levels.back().items.back().get(), {}, 1, 0, 0});
        while (depth + 1 < m_levels.size())
            closeLevel();
        add(item);
    }

    void end(bool hasTags) override
    {
        // Submenus close before their parents, because closing one may widen the parent's label
        // column, which the parent reads when it is laid out in turn.
        while (m_levels.size() > 1)
            closeLevel();
        closeLevel();
        m_top.setMenuPicksByName(hasTags);
    }

private:
    // A level that is still taking items. Below the top, owner points at a button that the parent
    // level holds by unique_ptr, so it stays good when the vectors grow or a Level is moved.
    struct Level {
        VxButton* owner;
        std::vector<std::unique_ptr<VxButton>> items;
        uint16_t family;
        int32_t widestAccelerator;
        int32_t widestLabel;
    };

    void add(VxMenuItem& item)
    {
        Level& level = m_levels.back();
        auto button = std::make_unique<VxButton>();
        const bool isSeparator = VxStringBeginsWithCString(item.label, "-", VxStringOptions::Exact);
        VxOwnedName name;
        // The tag, where there is one, becomes the button's name, while the label is still what is
        // shown. An item whose name cannot be made is left out of the menu.
        if (!VxNameCreate(VxStringIsEmpty(item.tag) ? item.label.get() : item.tag.get(), name.out()))
            return;
        button->setName(name);
        button->m_menuMouseButton = m_top.m_menuMouseButton;
        button->appearance().themeClass = 9;
        if (isSeparator) {
            button->setFlags(kSeparatorFlags);
            button->m_menuItemKind = VxMenuItemKind::Separator;
            button->setRect({0, 0, 0, kSeparatorHeight});
            // A separator begins a new radio family: two radio items, a separator and two more
            // give families 1 and 2. It returns early and takes no part in the widths.
            ++level.family;
            level.items.push_back(std::move(button));
            return;
        }
        button->m_label = item.label;
        button->m_menuItemKind = VxMenuItemKind::Item;
        // The items take over the top button's Disabled flag. The item's own flag, tested below,
        // can add it but not take it away.
        button->setFlags((m_checkItems ? kCheckItemFlags : kItemFlags) | (m_top.getFlags() & VxObjectFlags::Disabled) |
                         VxButtonFlags::HasLabel);
        const uint16_t height = uint16_t(m_top.getEffectiveTextHeight() + kItemSpacing);
        button->setRect({0, 0, 0, height});
        if (item.flags & VxMenuItemFlags::Disabled)
            button->setFlag(VxObjectFlags::Disabled, true);
        if (item.flags & VxMenuItemFlags::Marked)
            button->setCardHilite(0, VxTriState::True);
        if (item.flags & VxMenuItemFlags::Radio) {
            // The style bits are cleared first, since putting the radio shape on top of the old
            // style would mix the two values.
            button->setFlags((button->getFlags() & ~VxButtonFlags::StyleMask) | uint32_t(VxButtonShape::Radio));
            button->m_family = level.family;
        }
        if (m_top.m_menuMode != Mode::Option)
            button->m_mnemonic = uint8_t(item.mnemonic);
        // These fields are what the item shows. The working shortcut is registered apart from them
        // by registerMenuAccelerators, which does not need the menu to be built.
        if (m_top.m_menuMode == Mode::Pulldown && item.acceleratorKey != 0 &&
            (!VxStringIsEmpty(item.acceleratorName) || (item.acceleratorModifiers & 0x0E))) {
            button->m_acceleratorKey = uint16_t(item.acceleratorKey);
            button->m_acceleratorModifiers = item.acceleratorModifiers;
            button->m_acceleratorText = acceleratorText(item);
        }
        // Labels and accelerators form two columns and are measured apart: labels of 40 and 90
        // with accelerators of 50 and 0 need 90 + 50.
        level.widestLabel = std::max(level.widestLabel, VxFontMeasureText(m_font.get(), item.label));
        level.widestAccelerator =
            std::max(level.widestAccelerator, VxFontMeasureText(m_font.get(), button->m_acceleratorText));
        level.items.push_back(std::move(button));
    }

    // Lays out the last level, puts its buttons in a stack and gives that stack to the owner. The
    // level is popped first, so that m_levels.back() further down is the parent.
    void closeLevel()
    {
        Level level = std::move(m_levels.back());
        m_levels.pop_back();
        VxButton& owner = *level.owner;
        const VxMargins& margins = m_top.getMargins();
        // A label of 90, an accelerator of 50 and side margins of 4 each make 160. With marks and
        // a text height of 16, a further 29 make 189.
        int32_t width = level.widestLabel + level.widestAccelerator + margins.left + margins.right + 12;
        const bool marks =
            m_checkItems || std::ranges::any_of(level.items, [](const auto& item) { return item->isRadioButton(); });
        if (marks)
            width += m_top.getEffectiveTextHeight() + 13;
        // The menu is made at least as wide as the button less its height and 12 pixels: a button
        // of 150 by 22 asks for 116.
        if (m_top.m_menuMode == Mode::Option && VxLookIsClassicMac())
            width = std::max<int32_t>(width, m_top.getRect().width - m_top.getRect().height - 12);
        const int16_t x = VxLookIsClassicMac() ? 1 : 2;
        int32_t y = x;
        // x serves as the border on all four sides. With a border of 2 and rows of 20, the first
        // item lies at 2, a separator after it at 24 and the next item at 28, so a separator takes
        // 6 pixels in all.
        for (const std::unique_ptr<VxButton>& item : level.items) {
            const bool separator = item->m_menuItemKind == VxMenuItemKind::Separator;
            if (separator)
                y += 2;
            VxRectangle rect = item->getRect();
            rect = {x, int16_t(y), uint16_t(std::clamp(width, 0, 32767)), rect.height};
            item->setRect(rect);
            y += rect.height + (separator ? 2 : 0);
        }

        auto stack = std::make_unique<VxStack>();
        stack->setOwner(&owner);
        std::vector<std::unique_ptr<VxControl>> items;
        items.reserve(level.items.size());
        for (std::unique_ptr<VxButton>& item : level.items)
            items.push_back(std::move(item));
        stack->createMenu(std::move(items), uint16_t(std::clamp(width + 2 * x, 1, 32767)),
                          uint16_t(std::clamp(y + x, 1, 32767)));
        Vxdispatcher->addMenuStack(*stack);
        if (&owner == &m_top) {
            // m_builtMenu owns the stack and m_menu refers to it. m_menu is set first because the
            // move leaves the local pointer empty.
            owner.m_menu = stack.get();
            owner.m_builtMenu = std::move(stack);
        } else {
            owner.setFlags((owner.getFlags() & ~VxButtonFlags::StyleMask) | uint32_t(VxButtonShape::Menu));
            owner.m_menuMode = Mode::Cascade;
            owner.m_leavesRoomForMark = m_checkItems;
            owner.m_menu = stack.get();
            owner.m_builtMenu = std::move(stack);
            if (!m_checkItems) {
                VxRectangle rect = owner.getRect();
                rect.width = uint16_t(rect.width + m_top.getEffectiveTextHeight() + 13);
                owner.setRect(rect);
            }
            if (!m_levels.empty()) {
                Level& parent = m_levels.back();
                // An item with a submenu counts 16 pixels more than its label in the parent's
                // label column. The parent has not been laid out yet, so the new width still takes
                // effect.
                parent.widestLabel = std::max(parent.widestLabel, VxFontMeasureText(m_font.get(), owner.m_label) + 16);
            }
        }
    }

    VxButton& m_top;
    bool m_checkItems;
    std::shared_ptr<VxFont> m_font;
    // The open levels, outermost first; new items go to the last.
    std::vector<Level> m_levels;
};

VxStack* VxButton::getMenu() const
{
    return m_menu.get();
}

// Makes ready what the button shows: the stack named by m_menuName, the lines of a tabbed button,
// or a menu built from the text. True does not promise that m_menu is set, since tabbed and quick
// calls return before one is built.
bool VxButton::prepareMenu(bool quick)
{
    if (!VxNameIsEmpty(m_menuName)) {
        if (!m_menu && getStack()) {
            // Messages are locked while the stack is looked up; the former value comes back at the
            // end of this block.
            const VxScopedValue lock(Vxlockmessages, true);
            if (VxStack* stack = getStack()->findStackByName(m_menuName)) {
                m_menu = stack;
                stack->addMenuButton(*this);
            }
        }
        return m_menu != nullptr;
    }
    if (!isMenuStyle() || VxStringIsEmpty(m_menuText))
        return m_menu != nullptr;
    if (m_menuMode == Mode::Tabbed) {
        splitMenuLines();
        return true;
    }
    registerMenuAccelerators();
    // Only a menu that is about to be shown is built; its accelerators work from the start.
    if (quick)
        return true;
    if (!m_menu) {
        if (m_menuMode == Mode::ComboBox || (m_menuMode == Mode::Option && Vxlook == VxLook::Windows95))
            buildListMenu();
        else
            buildButtonMenu();
        m_menuLines.clear();
    }
    return m_menu != nullptr;
}

namespace {

// The accelerators of a pulldown's items: a key that has a name, or that goes with Ctrl, Alt or Super.
class AcceleratorCollector final : public VxMenuParseCallback {
public:
    AcceleratorCollector(VxButton& button, VxStack& stack) : m_button(button), m_stack(stack) {}

    void item(VxMenuItem& item) override
    {
        // Shift is left out because Shift with a letter is ordinary typing. Such a key becomes a
        // shortcut if it has a name or goes with another modifier as well.
        constexpr uint8_t kWithoutShift =
            VxAcceleratorModifiers::Command | VxAcceleratorModifiers::Alt | VxAcceleratorModifiers::Control;
        if (item.acceleratorKey != 0 &&
            (!VxStringIsEmpty(item.acceleratorName) || (item.acceleratorModifiers & kWithoutShift)))
            Vxstacks.addAccelerator(m_button, m_stack, VxUtilFoldCharCode(item.acceleratorKey),
                                    item.acceleratorModifiers);
    }

private:
    VxButton& m_button;
    VxStack& m_stack;
};

} // namespace

void VxButton::registerMenuAccelerators()
{
    if (m_menuAcceleratorsRegistered || m_menuMode != Mode::Pulldown || !getStack())
        return;
    // Set after the checks, so a call made before the button has a stack can be repeated later.
    // From then on the text is not parsed here again until unregisterMenuAccelerators clears the
    // flag.
    m_menuAcceleratorsRegistered = true;
    AcceleratorCollector collector(*this, *getStack());
    VxMenuParse(m_menuText, collector, m_menuMode);
}

void VxButton::unregisterMenuAccelerators()
{
    // The flag is read and cleared in one step, so a second call in a row does nothing.
    if (!std::exchange(m_menuAcceleratorsRegistered, false))
        return;
    Vxstacks.removeAccelerator(*this, nullptr);
    // The button's own key is not one of its menu's.
    if (m_acceleratorKey != 0 && isOpen())
        Vxstacks.setAccelerator(*this, m_acceleratorKey, m_acceleratorModifiers);
}

bool VxButton::buildButtonMenu()
{
    // The builder leaves its result in m_menu when the parser calls its end(), which is why m_menu
    // is what gets tested here.
    VxButtonMenuBuilder builder(*this, anyLineIsChecked(m_menuText));
    VxMenuParse(m_menuText, builder, m_menuMode);
    return m_menu != nullptr;
}

bool VxButton::buildListMenu()
{
    if (!Vxtemplatefield)
        return false;
    const uint16_t textHeight = getEffectiveTextHeight();
    // Counts the newlines and adds one, so "a\nb\nc" has 3 lines.
    const uint32_t lines =
        VxStringCountChar(m_menuText, {0, VxStringGetLength(m_menuText)}, u'\n', VxStringOptions::Exact) + 1;
    std::unique_ptr<VxControl> copy = Vxtemplatefield->clone();
    auto* field = static_cast<VxField*>(copy.get());
    const bool scrolls = lines > m_menuLineCount;
    field->setupMenuList(m_menuText, textHeight, scrolls);
    uint32_t rows = lines;
    if (scrolls) {
        setState(State::ListScrolls, true);
        rows = m_menuLineCount;
    }
    // Twenty lines with an m_menuLineCount of 5 scroll and show 5 rows; at a text height of 16
    // that makes 5 * 16 + 4 = 84.
    const int32_t height = int32_t(rows) * textHeight + 4;
    VxRectangle rect{0, 0, m_rect.width, uint16_t(std::clamp(height, 1, 32767))};
    field->setRect(VxUtilRectInset(rect, Vxlook == VxLook::Motif ? 2 : 1));

    auto stack = std::make_unique<VxStack>();
    stack->setOwner(this);
    std::vector<std::unique_ptr<VxControl>> items;
    items.push_back(std::move(copy));
    stack->createMenu(std::move(items), rect.width, rect.height);
    Vxdispatcher->addMenuStack(*stack);
    m_menu = stack.get();
    m_builtMenu = std::move(stack);
    return true;
}

void VxButton::freeMenu(bool force)
{
    // A menu on the screen is kept. closeMenu has to clear MenuShown before this can free
    // anything.
    if (getState(State::MenuShown))
        return;
    if (!m_menu || !VxStringIsEmpty(m_menuText) || force)
        unregisterMenuAccelerators();
    if (!m_menu)
        return;
    if (m_builtMenu) {
        // A built menu without text could not be built again from it, so it is kept unless the
        // caller forces the matter.
        if (VxStringIsEmpty(m_menuText) && !force)
            return;
        // The dispatcher and m_menu let go of the stack before m_builtMenu destroys it; in the
        // other order they would be left with a dead stack.
        Vxdispatcher->removeMenuStack(*m_builtMenu);
        m_builtMenu->setOwner(nullptr);
        setState(State::ListScrolls, false);
        m_menu.reset();
        m_builtMenu.reset();
        return;
    }
    // A named stack is not owned by the button and lives on. Its accelerators are removed from the
    // button's stack, and the link made by addMenuButton in prepareMenu is undone.
    if (VxStack* stack = getStack())
        m_menu->removeAccelerators(*stack);
    m_menu->removeMenuButton(*this);
    m_menu.reset();
}

void VxButton::openMenu(bool grab)
{
    if (!isOpen() || !Vxmousestack || !m_menu)
        return;
    // A menu button of an ordinary window takes the keys while its menu is open.
    const VxObjectPin pin(*this);
    if (getFlag(VxObjectFlags::TraversalOn) && !getState(VxObjectState::KeyboardFocus) && getCard() &&
        getStack()->getMode() <= VxStackMode::Sheet) {
        // The handlers of the focus messages may change the button, or close it.
        getCard()->setKeyboardFocus(*this);
        // The handlers may have freed the menu, so it is prepared again. m_menu is tested as well,
        // because a button that has become tabbed gets true without a stack.
        if (!isOpen() || !getStack() || !prepareMenu(false) || !m_menu)
            return;
    }
    VxStack* reference = m_menuMode == Mode::Cascade ? getStack() : Vxmousestack;
    if (!reference)
        return;
    setState(State::MenuShown | State::Armed, true);
    updateIcon();
    if (!Vxmenugesture.firstOpener)
        Vxmenugesture.firstOpener = this;
    // The depth counts the menus that are open: starting from 0, the first gets 1 and its submenu
    // 2. closeMenu counts back down.
    m_menuDepth = ++Vxmenugesture.depth;
    // A cascade with AutoArm leaves the grab and the active menu as they are. closeMenu tests the
    // same condition before it releases them, so the two must change together.
    if (grab && !(getFlag(VxButtonFlags::AutoArm) && m_menuMode == Mode::Cascade)) {
        if (Vxscreen)
            Vxscreen->grabPointer(reference->getStackWindow());
        Vxdispatcher->setActiveMenu(*this);
    }
    // Menus are placed against the button's rectangle on the screen.
    const VxStack& own = *getStack();
    VxRectangle place = VxUtilRectOffset(own.stackToWindowRect(m_rect), own.getRect().x, own.getRect().y);
    if (m_menuMode == Mode::Option && Vxlook != VxLook::Windows95) {
        // The menu leaves the indicator uncovered, and the label beside the button.
        if (Vxlook == VxLook::Motif) {
            if (place.width > 2 * kOptionIndicatorWidth)
                place.width = uint16_t(place.width - 2 * kOptionIndicatorWidth);
        } else if (place.width > place.height) {
            place.width = uint16_t(place.width - place.height);
            place.x = int16_t(place.x + 2);
        }
        // The smaller value is taken so that the subtraction cannot wrap in 16 bits. A Motif
        // button 100 wide has 76 left beside the indicator: a label of 40 leaves 36, and one of 90
        // leaves 0.
        const uint16_t label = std::min(m_labelWidth, place.width);
        place.x = int16_t(place.x + label);
        place.width = uint16_t(place.width - label);
        m_menu->setMenuAnchor(m_menuHistory, int16_t(m_rect.height / 2));
    }
    // The cast passes the menu mode on by its number, so the values of the two enumerations have
    // to agree. A button with no mode opens its menu as a pulldown.
    m_menu->openWindow(place, VxStackMode(uint8_t(m_menuMode == Mode::None ? Mode::Pulldown : m_menuMode)), getStack());
    VxField* list = VxMenuListOf(m_menu.get());
    if (list && m_menuMode == Mode::Option && VxNameIsEmpty(m_menuName)) {
        const uint32_t line = m_menuHistory;
        list->hiliteLineNumbers({&line, 1}, true);
    }
    // The item under the pointer is armed at once.
    const VxPoint inMenu = VxStack::convertPoint(own, *m_menu.get(), pointerInOwnStack(m_mousePosition));
    m_menu->mouseMove(inMenu.x, inMenu.y);
    Vxmenugesture.openPosition = VxMenuPointerOnScreen();
    Vxmenugesture.openTime = VxMenuClock();
    // Opened by the keys, the menu is worked by them from its first item, wherever the pointer rests.
    if ((Vxbuttonstate & 1) == 0)
        m_menu->focusFirstMenuItem();
    redrawIfOpen();
}

// Shows the menu at the pointer, using a rectangle of one pixel in place of the button's own. It
// does not prepare the menu: without m_menu nothing happens.
void VxButton::popUpAt(VxStack& stack)
{
    if (!m_menu)
        return;
    setState(State::MenuShown | State::Armed, true);
    if (!Vxmenugesture.firstOpener)
        Vxmenugesture.firstOpener = this;
    m_menuDepth = ++Vxmenugesture.depth;
    if (Vxscreen)
        Vxscreen->grabPointer(stack.getStackWindow());
    Vxdispatcher->setActiveMenu(*this);
    const VxRectangle at = stack.stackToWindowRect({Vxmousex, Vxmousey, 1, 1});
    m_menu->openWindow(at, VxStackMode::Popup, &stack);
    Vxmenugesture.openPosition = VxMenuPointerOnScreen();
    Vxmenugesture.openTime = VxMenuClock();
}

void VxButton::closeMenu(bool giveFocusBack, bool disarm)
{
    // MenuOpen is handled by the base class. What follows is for MenuShown, the state that
    // openMenu and popUpAt set.
    if (getState(VxObjectState::MenuOpen)) {
        VxControl::closeMenu(giveFocusBack, disarm);
        // The release of the press that showed the stack went to the menu, and ended that press: the hilite that it
        // left goes with the menu, as a release that finds the button no longer pressed takes it.
        if (!getState(VxObjectState::MousePressed) && getFlag(VxButtonFlags::AutoHilite) && !isCheckOrRadio()) {
            setCardHilite(0, VxTriState::False);
            redrawIfOpen();
        }
        return;
    }
    if (!getState(State::MenuShown))
        return;
    if (!(getFlag(VxButtonFlags::AutoArm) && m_menuMode == Mode::Cascade)) {
        if (Vxscreen)
            Vxscreen->ungrabPointer();
        // If another button has become the active menu in the meantime, it is left in place.
        if (Vxdispatcher->getActiveMenu() == this)
            Vxdispatcher->clearActiveMenu();
    }
    if (disarm) {
        setState(State::Armed, false);
        m_hover = false;
        updateIcon();
    }
    redrawIfOpen();
    // An open submenu closes first.
    if (m_menu && m_menu->getCurrentCard()) {
        // Each submenu does the same with its own items, so the innermost closes first. The test
        // of button passes over controls that are not buttons.
        for (VxControl* item : m_menu->getCurrentCard()->getControls()) {
            if (VxButton* button = from(item); button && button->getState(State::MenuShown))
                button->closeMenu(giveFocusBack, disarm);
        }
    }
    if (m_menu && m_menu->isOpen())
        m_menu->close();
    // MenuShown stays set until the stack is closed, so a call of freeMenu before this point
    // leaves the menu alone.
    setState(State::MenuShown | State::PulldownLeftOpen, false);
    if (Vxmenugesture.depth > 0)
        --Vxmenugesture.depth;
}
