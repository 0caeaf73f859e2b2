// The menu that a button shows: a stack of its own with a button for each item (or a list field), built from the menu
// text when it is first needed; or another stack, named by menuName. Opening, tracking, picking and closing it.

#include "engine/controls/button/button.h"

#include "engine/controls/field/field.h"
#include "engine/drawing/fonts/font.h"
#include "engine/exec/properties/value_types.h"
#include "engine/kernel/engine_state.h"
#include "engine/kernel/global_names.h"
#include "engine/kernel/input_state.h"
#include "engine/kernel/settings/input.h"
#include "engine/kernel/util/scoped_value.h"
#include "engine/kernel/util/text_encodings.h"
#include "engine/objects/card.h"
#include "engine/objects/dispatcher.h"
#include "engine/objects/embedded_scrollbars.h"
#include "engine/objects/object_keys.h"
#include "engine/objects/stack/stack.h"
#include "engine/objects/stack/stack_list.h"
#include "engine/script/tool_id.h"
#include "foundation/string.h"
#include "platform/screen_device.h"
#include "platform/theme/theme.h"

#include <algorithm>
#include <chrono>

namespace {

using Mode = VxButtonMenuMode;
namespace State = VxButtonState;

constexpr size_t kMaxLevels = 31;
constexpr uint16_t kItemSpacing = 4;
constexpr uint32_t kItemFlags = 0x20156947;
constexpr uint32_t kCheckItemFlags = 0x20156943;
constexpr uint32_t kSeparatorFlags = 0x1927;
constexpr uint16_t kSeparatorHeight = 2;
constexpr double kQuickClickSeconds = 0.25;
constexpr int32_t kOptionIndicatorWidth = 12;

double now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The field of a menu that shows its lines as a list; null for a menu of buttons.
VxField* listOf(const VxStack* menu)
{
    VxCard* card = menu ? menu->getCurrentCard() : nullptr;
    if (card == nullptr)
        return nullptr;
    const std::vector<VxControl*> controls = card->getControls();
    return controls.empty() ? nullptr : VxField::from(controls.front());
}

size_t linesOfText(VxStringRef text)
{
    return VxStringCountChar(text, {0, VxStringGetLength(text)}, u'\n', VxStringOptions::Exact) + 1;
}

bool anyLineIsChecked(VxStringRef text)
{
    const std::u16string units = VxStringConvertToUnicode(text);
    size_t start = 0;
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
        const char32_t point = item.acceleratorKey & 0x1FFFFF;
        key = VxStringFromUTF16(std::u16string(1, char16_t(point)));
    } else {
        key = VxRetained(kVxEmptyString);
    }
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

    void item(VxMenuItem& item) override
    {
        const size_t depth = std::min<size_t>(item.depth, kMaxLevels - 1);
        if (depth + 1 > m_levels.size() && !m_levels.back().items.empty() && m_levels.size() < kMaxLevels)
            m_levels.push_back({m_levels.back().items.back().get(), {}, 1, 0, 0});
        while (depth + 1 < m_levels.size())
            closeLevel();
        add(item);
    }

    void end(bool hasTags) override
    {
        while (m_levels.size() > 1)
            closeLevel();
        closeLevel();
        m_top.setMenuPicksByName(hasTags);
    }

private:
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
        if (!VxNameCreate(VxStringIsEmpty(item.tag) ? item.label.get() : item.tag.get(), name.out()))
            return;
        button->setName(name);
        button->m_menuMouseButton = m_top.m_menuMouseButton;
        button->appearance().themeClass = 9;
        if (isSeparator) {
            button->setFlags(kSeparatorFlags);
            button->m_menuItemKind = VxMenuItemKind::Separator;
            button->setRect({0, 0, 0, kSeparatorHeight});
            ++level.family;
            level.items.push_back(std::move(button));
            return;
        }
        button->m_label = item.label;
        button->m_menuItemKind = VxMenuItemKind::Item;
        button->setFlags((m_checkItems ? kCheckItemFlags : kItemFlags) | (m_top.getFlags() & VxObjectFlags::Disabled) |
                         VxButtonFlags::HasLabel);
        const uint16_t height = uint16_t(m_top.getEffectiveTextHeight() + kItemSpacing);
        button->setRect({0, 0, 0, height});
        if (item.flags & VxMenuItemFlags::Disabled)
            button->setFlag(VxObjectFlags::Disabled, true);
        if (item.flags & VxMenuItemFlags::Marked)
            button->setCardHilite(0, VxTriState::True);
        if (item.flags & VxMenuItemFlags::Radio) {
            button->setFlags((button->getFlags() & ~VxButtonFlags::StyleMask) | uint32_t(VxButtonShape::Radio));
            button->m_family = level.family;
        }
        if (m_top.m_menuMode != Mode::Option)
            button->m_mnemonic = uint8_t(item.mnemonic);
        if (m_top.m_menuMode == Mode::Pulldown && item.acceleratorKey != 0 &&
            (!VxStringIsEmpty(item.acceleratorName) || (item.acceleratorModifiers & 0x0E))) {
            button->m_acceleratorKey = uint16_t(item.acceleratorKey);
            button->m_acceleratorModifiers = item.acceleratorModifiers;
            button->m_acceleratorText = acceleratorText(item);
        }
        level.widestLabel = std::max(level.widestLabel, VxFontMeasureText(m_font.get(), item.label));
        level.widestAccelerator =
            std::max(level.widestAccelerator, VxFontMeasureText(m_font.get(), button->m_acceleratorText));
        level.items.push_back(std::move(button));
    }

    void closeLevel()
    {
        Level level = std::move(m_levels.back());
        m_levels.pop_back();
        VxButton& owner = *level.owner;
        const VxMargins& margins = m_top.getMargins();
        int32_t width = level.widestLabel + level.widestAccelerator + margins.left + margins.right + 12;
        const bool marks =
            m_checkItems || std::ranges::any_of(level.items, [](const auto& item) { return item->isRadioButton(); });
        if (marks)
            width += m_top.getEffectiveTextHeight() + 13;
        if (m_top.m_menuMode == Mode::Option && VxLookIsClassicMac())
            width = std::max<int32_t>(width, m_top.getRect().width - m_top.getRect().height - 12);
        const int16_t x = VxLookIsClassicMac() ? 1 : 2;
        int32_t y = x;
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
        for (std::unique_ptr<VxButton>& item : level.items)
            items.push_back(std::move(item));
        stack->createMenu(std::move(items), uint16_t(std::clamp(width + 2 * x, 1, 32767)),
                          uint16_t(std::clamp(y + x, 1, 32767)));
        Vxdispatcher->addMenuStack(*stack);
        if (&owner == &m_top) {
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
                parent.widestLabel = std::max(parent.widestLabel, VxFontMeasureText(m_font.get(), owner.m_label) + 16);
            }
        }
    }

    VxButton& m_top;
    bool m_checkItems;
    std::shared_ptr<VxFont> m_font;
    std::vector<Level> m_levels;
};

VxStack* VxButton::getMenu() const
{
    return m_menu.get();
}

bool VxButton::prepareMenu(bool quick)
{
    if (!VxNameIsEmpty(m_menuName)) {
        if (!m_menu && getStack()) {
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
    m_menuAcceleratorsRegistered = true;
    AcceleratorCollector collector(*this, *getStack());
    VxMenuParse(m_menuText, collector, m_menuMode);
}

void VxButton::unregisterMenuAccelerators()
{
    if (!std::exchange(m_menuAcceleratorsRegistered, false))
        return;
    Vxstacks.removeAccelerator(*this, nullptr);
    // The button's own key is not one of its menu's.
    if (m_acceleratorKey != 0 && isOpen())
        Vxstacks.setAccelerator(*this, m_acceleratorKey, m_acceleratorModifiers);
}

bool VxButton::buildButtonMenu()
{
    VxButtonMenuBuilder builder(*this, anyLineIsChecked(m_menuText));
    VxMenuParse(m_menuText, builder, m_menuMode);
    return m_menu != nullptr;
}

bool VxButton::buildListMenu()
{
    if (!Vxtemplatefield)
        return false;
    const uint16_t textHeight = getEffectiveTextHeight();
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
    if (getState(State::MenuShown))
        return;
    if (!m_menu || !VxStringIsEmpty(m_menuText) || force)
        unregisterMenuAccelerators();
    if (!m_menu)
        return;
    if (m_builtMenu) {
        if (VxStringIsEmpty(m_menuText) && !force)
            return;
        Vxdispatcher->removeMenuStack(*m_builtMenu);
        m_builtMenu->setOwner(nullptr);
        setState(State::ListScrolls, false);
        m_menu.reset();
        m_builtMenu.reset();
        return;
    }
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
    m_menuDepth = ++Vxmenugesture.depth;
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
        const uint16_t label = std::min(m_labelWidth, place.width);
        place.x = int16_t(place.x + label);
        place.width = uint16_t(place.width - label);
        m_menu->setMenuAnchor(m_menuHistory, int16_t(m_rect.height / 2));
    }
    m_menu->openWindow(place, VxStackMode(uint8_t(m_menuMode == Mode::None ? Mode::Pulldown : m_menuMode)), getStack());
    VxField* list = listOf(m_menu.get());
    if (list && m_menuMode == Mode::Option && VxNameIsEmpty(m_menuName)) {
        const uint32_t line = m_menuHistory;
        list->hiliteLineNumbers({&line, 1}, true);
    }
    // The item under the pointer is armed at once.
    const VxPoint inMenu = VxStack::convertPoint(own, *m_menu.get(), pointerInOwnStack(m_mousePosition));
    m_menu->mouseMove(inMenu.x, inMenu.y);
    Vxmenugesture.openPosition = {Vxmousex, Vxmousey};
    Vxmenugesture.openTime = now();
    // Opened by the keys, the menu is worked by them from its first item.
    if ((Vxbuttonstate & 1) == 0 && m_menu->getCurrentCard() && !m_menu->getCurrentCard()->focus().keyboard)
        m_menu->moveMenuFocus(true);
    redrawIfOpen();
}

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
    Vxmenugesture.openPosition = {Vxmousex, Vxmousey};
    Vxmenugesture.openTime = now();
}

void VxButton::closeMenu(bool giveFocusBack, bool disarm)
{
    if (getState(VxObjectState::MenuOpen)) {
        VxControl::closeMenu(giveFocusBack, disarm);
        return;
    }
    if (!getState(State::MenuShown))
        return;
    if (!(getFlag(VxButtonFlags::AutoArm) && m_menuMode == Mode::Cascade)) {
        if (Vxscreen)
            Vxscreen->ungrabPointer();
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
        for (VxControl* item : m_menu->getCurrentCard()->getControls()) {
            if (VxButton* button = from(item); button && button->getState(State::MenuShown))
                button->closeMenu(giveFocusBack, disarm);
        }
    }
    if (m_menu && m_menu->isOpen())
        m_menu->close();
    setState(State::MenuShown | State::PulldownLeftOpen, false);
    if (Vxmenugesture.depth > 0)
        --Vxmenugesture.depth;
}

// The gesture while the menu is open

bool VxButton::pressToOpenMenu(uint16_t button)
{
    sendMessageWithNumbers(VxNames::MouseDown, {button});
    if (isTabbed()) {
        if (!VxStringIsEmpty(m_menuText)) {
            Vxbuttonpressedtab = getTabUnderMouse();
            if (VxLookIsClassicMac() || VxThemeSupports(VxThemeWidgetType::Tab))
                redrawIfOpen();
            else
                chooseTab(Vxbuttonpressedtab);
        }
        return true;
    }
    if (prepareMenu(false))
        openMenu(true);
    return true;
}

namespace {

bool liesIn(const VxStack& stack, VxPoint point)
{
    return point.x >= 0 && point.y >= 0 && point.x < stack.getRect().width && point.y < stack.getRect().height;
}

// The item of the menu whose submenu is open.
VxButton* openCascadeOf(const VxStack& menu)
{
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

// Events of an open menu may come from the window of any of its levels: the pointer is found through the stack that
// it is over.
VxPoint VxButton::pointerInOwnStack(VxPoint given) const
{
    const VxStack* own = getStack();
    if (Vxmousestack == nullptr || own == nullptr || Vxmousestack == own)
        return given;
    return VxStack::convertPoint(*Vxmousestack, *own, {Vxmousex, Vxmousey});
}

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
    if (!getState(State::MenuShown) || !m_menu)
        return true;
    // Only the item under the pointer stays armed, whichever of them the move reached.
    if (VxCard* card = m_menu->getCurrentCard()) {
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
    if (m_menuMode == Mode::Pulldown && !overMenu && !isMouseInside() && getOwner()) {
        for (VxControl* control : getCard() ? getCard()->getControls() : std::vector<VxControl*>{}) {
            VxButton* other = from(control);
            if (!other || other == this || other->getOwner() != getOwner() || other->m_menuMode != Mode::Pulldown ||
                other->m_menuMouseButton != m_menuMouseButton || !other->isVisible() || other->isDisabled() ||
                !VxUtilRectContainsPoint(other->getRect(), x, y) || !other->prepareMenu(false))
                continue;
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
        if (VxField* list = listOf(m_menu.get())) {
            const int32_t line = std::max<int32_t>(list->getEffectiveTextHeight(), 1);
            list->scrollVertically(y >= m_rect.bottom() ? line : -line, true);
        }
    } else if (m_menuMode == Mode::Cascade && m_menuItemKind == VxMenuItemKind::Item) {
        // The pointer elsewhere in the menu that holds this item closes the submenu.
        const bool level = y >= m_rect.y && y < m_rect.bottom();
        if (!overMenu && !level && getFlag(VxButtonFlags::AutoArm) && liesIn(*own, {x, y})) {
            closeMenu(false, true);
            setState(VxObjectState::MousePressed, false);
        }
    }
    sendMessageWithNumbers(VxNames::MouseMove, {x, y});
    return true;
}

VxButton* VxButton::findMenuLevelAt(VxPoint point)
{
    std::vector<VxButton*> levels{this};
    while (levels.size() < kMaxLevels && levels.back()->m_menu) {
        VxButton* cascade = openCascadeOf(*levels.back()->m_menu.get());
        if (cascade == nullptr)
            break;
        levels.push_back(cascade);
    }
    for (auto level = levels.rbegin(); level != levels.rend(); ++level) {
        VxStack& menu = *(*level)->m_menu.get();
        if (liesIn(menu, VxStack::convertPoint(*getStack(), menu, point)))
            return *level;
    }
    return this;
}

bool VxButton::pressWithMenuOpen(uint16_t button)
{
    VxStack* own = getStack();
    if (!m_menu || !own || (m_menuMouseButton != 0 && button != m_menuMouseButton))
        return true;
    const VxObjectPin pin(*this);
    const VxPoint point = pointerInOwnStack(m_mousePosition);
    const VxPoint inMenu = VxStack::convertPoint(*own, *m_menu.get(), point);
    // The scrollbar of a list works as it does anywhere, and gets the release too.
    VxField* list = listOf(m_menu.get());
    if (getState(State::ListScrolls) && list && liesIn(*m_menu.get(), inMenu) &&
        inMenu.x >= int32_t(m_menu->getRect().width) - int32_t(list->scrollbars().width)) {
        setState(State::PressHandedOn, true);
        m_menu->mouseMove(inMenu.x, inMenu.y);
        m_menu->mouseDown(button);
        return true;
    }
    if (VxCard* card = m_menu->getCurrentCard())
        card->focusOut();
    trackOpenMenu(point.x, point.y);
    return true;
}

bool VxButton::releaseWithMenuOpen(uint16_t button)
{
    const VxObjectPin pin(*this);
    m_mousePosition = pointerInOwnStack(m_mousePosition);
    if (getState(State::PressHandedOn)) {
        setState(State::PressHandedOn, false);
        return m_menu ? m_menu->mouseUp(button, false) : true;
    }
    if (m_menuMode == Mode::Pulldown && isMouseInside()) {
        if (!getState(State::PulldownLeftOpen)) {
            setState(State::PulldownLeftOpen, true);
            setState(VxObjectState::MousePressed, false);
            return true;
        }
        closeMenu(true, true);
        setState(State::Visited, true);
        sendMessageWithNumbers(VxNames::MouseUp, {button});
        return true;
    }
    // A click that only opened the menu leaves it open, for the next click to pick from.
    const bool isQuick = (m_menuMode == Mode::Option || m_menuMode == Mode::ComboBox) &&
                         now() - Vxmenugesture.openTime < kQuickClickSeconds;
    const bool isClick = m_menuMode == Mode::Popup &&
                         std::abs(Vxmousex - Vxmenugesture.openPosition.x) <= Vxdragdelta &&
                         std::abs(Vxmousey - Vxmenugesture.openPosition.y) <= Vxdragdelta;
    if (isQuick || isClick) {
        setState(VxObjectState::MousePressed, false);
        return true;
    }

    VxOwnedString text;
    uint16_t number = 0;
    VxButton* level = getStack() ? findMenuLevelAt(m_mousePosition) : this;
    const VxObjectPin levelPin(*level);
    Vxmenugesture.pickInProgress = true;
    const bool found =
        level->m_menu && getStack() &&
        level->m_menu->menuMouseUp(button, VxStack::convertPoint(*getStack(), *level->m_menu.get(), m_mousePosition),
                                   text, number);
    Vxmenugesture.pickInProgress = false;
    if (found && level != this) {
        level->resolvePick(text, number, false);
        closeMenu(true, true);
    } else if (found && !getState(State::DeliveringPick)) {
        resolvePick(text, number, false);
    } else if (!found) {
        const VxExecStatus status = sendMessageWithNumbers(VxNames::MouseRelease, {button});
        if (!(isMouseInside() && (status == VxExecStatus::NotHandled || status == VxExecStatus::Pass)))
            closeMenu(true, true);
    }
    setState(State::DeliveringPick | VxObjectState::MousePressed, false);
    Vxmenugesture.firstOpener.reset();
    redrawIfOpen();
    if (!isOpen())
        freeMenu(false);
    return true;
}

void VxButton::resolvePick(VxStringRef text, uint16_t number, bool)
{
    closeMenu(true, true);
    if (m_menuMode == Mode::Option || m_menuMode == Mode::ComboBox) {
        const VxOwnedString previous = getMenuLine(m_menuHistory);
        storeMenuHistory(number);
        m_label = VxRetained(text);
        setFlag(VxButtonFlags::HasLabel, true);
        if (m_entryField)
            m_entryField->replaceAllText(0, text);
        redrawIfOpen();
        deliverMenuPick(text, previous);
        return;
    }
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
    return pulldowns[(index + (forwards ? 1 : pulldowns.size() - 1)) % pulldowns.size()];
}

bool VxButton::keyWithMenuOpen(VxStringRef text, uint32_t key)
{
    const VxObjectPin pin(*this);
    switch (key) {
    case VxKeys::Escape: closeMenu(true, true); return true;
    case VxWheelKeys::VerticalNegative:
    case VxWheelKeys::VerticalPositive:
    case VxWheelKeys::HorizontalNegative:
    case VxWheelKeys::HorizontalPositive:
        if (VxField* list = listOf(m_menu.get()))
            return list->keyDown(text, key);
        return false;
    case VxKeys::Space:
    case VxKeys::Return:
    case VxKeys::KeypadEnter: {
        VxOwnedString picked;
        uint16_t number = 0;
        if (VxField* list = listOf(m_menu.get())) {
            const std::vector<uint32_t> lines = list->getHilitedLines();
            number = lines.empty() ? 0 : uint16_t(std::min<uint32_t>(lines.front(), UINT16_MAX));
            picked = getMenuLine(number);
        }
        if (number != 0 ? !VxStringIsEmpty(picked) : m_menu && m_menu->menuKeyDown(key, picked, number)) {
            resolvePick(picked, number, true);
        } else {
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
            closeMenu(false, key != VxKeys::Left);
            return key == VxKeys::Left;
        }
        VxButton* next = m_menuMode == Mode::Pulldown ? findNeighbourPulldown(key != VxKeys::Left) : nullptr;
        if (next == nullptr || next == this || !next->prepareMenu(false))
            return true;
        closeMenu(false, true);
        next->sendMessageWithNumbers(VxNames::MouseDown, {next->m_menuMouseButton});
        next->openMenu(true);
        return true;
    }
    case VxKeys::Up:
    case VxKeys::Down:
        if (VxField* list = listOf(m_menu.get())) {
            // The hilite of a list moves from line to line.
            const std::vector<uint32_t> hilited = list->getHilitedLines();
            const uint32_t count = uint32_t(std::max<size_t>(linesOfText(list->GetText(0)), 1));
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
    if (card == nullptr || key == 0 || key > 0xFFFF)
        return false;
    const uint32_t wanted = VxUtilFoldCharCode(key);
    for (VxControl* control : card->getControls()) {
        VxButton* item = from(control);
        if (!item || item->m_mnemonic == 0 || item->isDisabled())
            continue;
        const VxStringRef label = item->computeShownLabel();
        if (item->m_mnemonic > VxStringGetLength(label) ||
            VxUtilFoldCharCode(VxStringGetCharAtIndex(label, item->m_mnemonic - 1)) != wanted)
            continue;
        const VxObjectPin itemPin(*item);
        if (!VxNameIsEmpty(m_menuName)) {
            closeMenu(true, true);
            item->activate(key);
            return true;
        }
        uint32_t number = 0;
        card->countObjects(VxObjectType::Button, VxControlFilter::None, item, number);
        const VxOwnedString picked = VxRetained(item->getItemText());
        resolvePick(picked, uint16_t(std::min<uint32_t>(number, UINT16_MAX)), true);
        return true;
    }
    // With the option key, a mnemonic of another menu opens that one.
    if (Vxmodifierstate & VxModifiers::Option) {
        VxControl* other = Vxstacks.findMenuMnemonic(char32_t(key));
        VxButton* button = from(other);
        if (button && button != this && button->isVisible() && !button->isDisabled() && button->prepareMenu(false)) {
            closeMenu(true, true);
            button->sendMessageWithNumbers(VxNames::MouseDown, {button->m_menuMouseButton});
            button->openMenu(true);
            return true;
        }
    }
    return false;
}
