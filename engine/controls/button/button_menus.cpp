// What a button's menu text means: its lines, the chosen line, tabs, picks and accelerators, and the field of a combo
// box. The menu that a button shows is built in menu_builder.cpp.

#include "engine/controls/button/button.h"

#include "engine/controls/field/field.h"
#include "engine/core/defined_above/screen_device.h"
#include "engine/core/global_names.h"
#include "engine/core/input_state.h"
#include "engine/core/theme/theme.h"
#include "engine/drawing/fonts/font.h"
#include "engine/objects/card.h"
#include "engine/objects/dispatcher.h"
#include "engine/objects/group.h"
#include "engine/objects/stack/stack.h"
#include "engine/objects/stack/stack_list.h"
#include "engine/objects/templates.h"
#include "engine/system/text_encodings.h"
#include "foundation/string.h"

#include <algorithm>
#include <cmath>

namespace {

using Mode = VxButtonMenuMode;

constexpr uint32_t kEntryFieldFlags = 0x136960;
constexpr int16_t kEntryFieldTopMargin = 6;
constexpr int16_t kEntryFieldWindowsLeftMargin = 4;
constexpr float kEntryFieldSmallFont = 11;
constexpr int32_t kTabPadding = 12;
constexpr int32_t kNativeTabExtra = 23;

// The name that each line of a nested menu gives, down to a chosen line.
class PathFinder final : public VxMenuParseCallback {
public:
    explicit PathFinder(uint16_t wanted) : m_wanted(wanted) {}

    void item(VxMenuItem& item) override
    {
        if (m_line >= m_wanted)
            return;
        ++m_line;
        const size_t depth = std::min<size_t>(item.depth, 31);
        m_names.resize(depth + 1);
        m_names[depth] = item.tag;
    }

    uint16_t reached() const { return m_line; }

    VxOwnedString path() const { return VxMenuJoinPath(m_names); }

private:
    uint16_t m_wanted;
    uint16_t m_line = 0;
    std::vector<VxOwnedString> m_names;
};

// Finds the item whose accelerator the key is, and the path to it.
class AcceleratorFinder final : public VxMenuParseCallback {
public:
    // Where the system shows the menus in a bar of its own, a bare character there goes with the Command key.
    AcceleratorFinder(uint32_t key, uint8_t modifiers, bool bareMeansCommand)
        : m_key(key), m_modifiers(modifiers), m_bareMeansCommand(bareMeansCommand)
    {}

    void item(VxMenuItem& item) override
    {
        if (m_found)
            return;
        const size_t depth = std::min<size_t>(item.depth, 31);
        m_names.resize(depth + 1);
        m_names[depth] = item.tag;
        m_disabledAt.resize(depth + 1);
        m_disabledAt[depth] = item.flags & VxMenuItemFlags::Disabled;
        if (item.acceleratorKey == 0 || VxUtilFoldCharCode(item.acceleratorKey) != m_key)
            return;
        uint8_t modifiers = item.acceleratorModifiers;
        if (m_bareMeansCommand && modifiers == 0 && VxStringIsEmpty(item.acceleratorName))
            modifiers = VxAcceleratorModifiers::Command;
        if (modifiers != m_modifiers)
            return;
        m_found = true;
    }

    bool found() const { return m_found; }
    bool disabled() const { return std::ranges::find(m_disabledAt, true) != m_disabledAt.end(); }

    VxOwnedString path() const { return VxMenuJoinPath(m_names); }

private:
    uint32_t m_key;
    uint8_t m_modifiers;
    bool m_bareMeansCommand;
    bool m_found = false;
    std::vector<VxOwnedString> m_names;
    std::vector<bool> m_disabledAt;
};

std::vector<VxRange> linesOf(VxStringRef text)
{
    std::vector<VxRange> lines;
    const uint32_t length = VxStringGetLength(text);
    uint32_t start = 0;
    while (start < length) {
        uint32_t end = start;
        while (end < length && VxStringGetCharAtIndex(text, end) != u'\n')
            ++end;
        lines.push_back({start, end - start});
        start = end + 1;
    }
    return lines;
}

VxOwnedString substring(VxStringRef text, VxRange range)
{
    std::u16string units(range.length, u'\0');
    VxStringGetChars(text, range, units.data());
    return VxStringFromUTF16(units);
}

} // namespace

// Lines

VxOwnedString VxButton::getMenuLine(uint16_t number, std::optional<VxRange>* range) const
{
    const std::vector<VxRange> lines = linesOf(m_menuText);
    // A history of 0, or past the last line, names no line.
    if (number == 0 || number > lines.size()) {
        if (range)
            range->reset();
        return VxRetained(kVxEmptyString);
    }
    if (range)
        *range = lines[number - 1];
    return substring(m_menuText, lines[number - 1]);
}

void VxButton::splitMenuLines()
{
    m_menuLines.clear();
    for (const VxRange& line : linesOf(m_menuText))
        m_menuLines.push_back(substring(m_menuText, line));
}

// The chosen line

void VxButton::storeMenuHistory(uint16_t number)
{
    m_menuHistory = number;
}

void VxButton::setMenuHistory(uint16_t number)
{
    if (VxStringIsEmpty(m_menuText))
        return;
    const VxObjectPin pin(*this);
    const uint16_t before = m_menuHistory;
    if (isMenuStyle() && (m_menuMode == Mode::Pulldown || m_menuMode == Mode::Popup || m_menuMode == Mode::Cascade)) {
        PathFinder finder(number);
        VxMenuParse(m_menuText, finder, m_menuMode);
        storeMenuHistory(finder.reached());
        deliverMenuPick(finder.path());
    } else {
        const uint16_t count = uint16_t(std::min<size_t>(linesOf(m_menuText).size(), UINT16_MAX));
        storeMenuHistory(std::clamp<uint16_t>(number, 1, std::max<uint16_t>(count, 1)));
        if (m_menuHistory != before && VxNameIsEmpty(m_menuName) && count != 0 &&
            !getState(VxObjectState::MousePressed))
            deliverMenuPick(getMenuLine(m_menuHistory), getMenuLine(before));
    }
    updateFromMenuText();
    if (!(isTabbed() && isOpen()))
        m_menuLines.clear();
    if (isTabbed())
        splitMenuLines();
    if (m_menuHistory != before)
        redrawIfOpen();
}

bool VxButton::updateFromMenuText()
{
    if (isTabbed()) {
        splitMenuLines();
        return false;
    }
    if (m_menuMode != Mode::Option && m_menuMode != Mode::ComboBox)
        return false;
    VxOwnedString text = VxRetained(kVxEmptyString);
    if (VxStringIsEmpty(m_menuText)) {
        if (m_entryField)
            m_entryField->replaceAllText(0, kVxEmptyString);
        const bool changed = !VxStringIsEmpty(m_label);
        m_label = text;
        setFlag(VxButtonFlags::HasLabel, false);
        return changed;
    }
    std::optional<VxRange> range;
    text = getMenuLine(m_menuHistory, &range);
    if (!range || range->length == 0) {
        storeMenuHistory(1);
        text = VxRetained(kVxEmptyString);
    }
    if (m_entryField)
        m_entryField->replaceAllText(0, text);
    setFlag(VxButtonFlags::HasLabel, true);
    if (VxStringIsEqualTo(m_label, text, VxStringOptions::Exact))
        return false;
    m_label = text;
    return true;
}

// Picks

VxExecStatus VxButton::deliverMenuPick(VxStringRef text, VxStringRef previous)
{
    if (m_pickListener && m_pickListener->menuPicked(text, previous ? previous : kVxEmptyString))
        return VxExecStatus::Normal;
    if (previous)
        return sendMessageWithValues(VxNames::MenuPick, {text, previous});
    return sendMessageWithValues(VxNames::MenuPick, {text});
}

void VxButton::sendMenuPick(VxStringRef text)
{
    const VxObjectPin pin(*this);
    // An item of a built menu passes the pick up to the button at the top, with its own name in front.
    VxButton* receiver = this;
    VxOwnedString path = VxRetained(text);
    while (receiver->m_menuMode == Mode::Cascade && VxNameIsEmpty(receiver->m_menuName) &&
           receiver->m_menuItemKind == VxMenuItemKind::Item) {
        path = VxMenuJoinPath({VxRetained(receiver->getItemText()), path});
        VxStack* level = receiver->getStack();
        VxButton* owner = level ? from(level->getOwner()) : nullptr;
        if (owner == nullptr)
            break;
        receiver->setState(VxButtonState::DeliveringPick, true);
        owner->setState(VxButtonState::DeliveringPick, true);
        receiver = owner;
    }
    if (receiver != this) {
        if (receiver->m_pickListener)
            receiver->m_pickListener->menuPicked(path, kVxEmptyString);
        else
            Vxscreen->delayMessage(*receiver, VxNames::MenuPick, path.get());
        return;
    }
    const VxExecStatus status = deliverMenuPick(path);
    if (status == VxExecStatus::Pass || status == VxExecStatus::NotHandled)
        sendMessageWithNumbers(VxNames::MouseUp, {m_menuMouseButton});
}

VxStringRef VxButton::getItemText() const
{
    if (m_pickByName && !isUnnamed())
        return VxNameGetString(getName());
    return computeShownLabel();
}

bool VxButton::findAcceleratedItem(uint32_t key, uint8_t modifiers, VxOwnedString& text, bool& disabled)
{
    if (VxStringIsEmpty(m_menuText))
        return false;
    const VxGroup* menubar = Vxmenubar ? Vxmenubar.get() : Vxdefaultmenubar.get();
    const bool isInSystemBar = Vxscreen && Vxscreen->showsMenubar() && menubar && menubar->isSelfOrInside(*this);
    AcceleratorFinder finder(VxUtilFoldCharCode(key), modifiers, isInSystemBar);
    VxMenuParse(m_menuText, finder, Mode::Pulldown);
    if (!finder.found())
        return false;
    text = finder.path();
    disabled = finder.disabled();
    return true;
}

void VxButton::setMenuPicksByName(bool byName)
{
    m_pickByName = byName;
    if (!m_builtMenu || !m_builtMenu->getCurrentCard())
        return;
    for (VxControl* control : m_builtMenu->getCurrentCard()->getControls()) {
        if (VxButton* item = from(control))
            item->setMenuPicksByName(byName);
    }
}

// Tabs

namespace {

// A tab is as wide as its text without the mark of a disabled tab, and some room that depends on the look.
int32_t tabWidth(const VxFont* font, VxStringRef tab)
{
    VxOwnedString shown = VxRetained(tab);
    if (VxStringBeginsWithCString(tab, "(", VxStringOptions::Exact))
        shown = substring(tab, {1, VxStringGetLength(tab) - 1});
    const int32_t width = VxFontMeasureText(font, shown);
    if (VxThemeSupports(VxThemeWidgetType::Tab))
        return width + Vxcurtheme->getMetric(VxThemeMetric::TabLeftPadding) +
               Vxcurtheme->getMetric(VxThemeMetric::TabRightPadding);
    // A click finds the tab where it is drawn.
    if (VxLookIsClassicMac())
        return width + VxButton::getClassicTabRoom(font);
    return width + kTabPadding;
}

} // namespace

int32_t VxButton::getClassicTabRoom(const VxFont* font)
{
    const int32_t row = int32_t(std::ceil(VxFontGetAscent(font) + VxFontGetDescent(font))) - 2;
    return row / 3 + 9;
}

int32_t VxButton::measureTabs() const
{
    const std::shared_ptr<VxFont> font = copyFont();
    int32_t total = 0;
    for (const VxOwnedString& tab : m_menuLines)
        total += tabWidth(font.get(), tab);
    return total;
}

uint16_t VxButton::getTabUnderMouse() const
{
    if (!isMouseInside() || m_menuLines.empty())
        return kNoTab;
    const std::shared_ptr<VxFont> font = copyFont();
    int32_t x = m_rect.x;
    if (VxThemeIsNative()) {
        int32_t total = 0;
        for (const VxOwnedString& tab : m_menuLines)
            total += VxFontMeasureText(font.get(), tab) + kNativeTabExtra;
        if (total < m_rect.width)
            x += (m_rect.width - total) / 2;
    }
    if (m_mousePosition.x < x)
        return kNoTab;
    uint16_t index = 0;
    for (const VxOwnedString& tab : m_menuLines) {
        x += tabWidth(font.get(), tab);
        if (m_mousePosition.x < x)
            return index;
        ++index;
    }
    return index;
}

void VxButton::chooseTab(uint16_t tab)
{
    if (tab >= m_menuLines.size() || tab + 1 == m_menuHistory)
        return;
    if (VxStringBeginsWithCString(m_menuLines[tab], "(", VxStringOptions::Exact))
        return;
    const VxOwnedString previous = getMenuLine(m_menuHistory);
    storeMenuHistory(uint16_t(tab + 1));
    redrawIfOpen();
    deliverMenuPick(m_menuLines[tab], previous);
}

// The field of a combo box

void VxButton::createEntryField()
{
    // One made while the button was closed opens with it.
    if (m_entryField) {
        if (isOpen() && !m_entryField->isOpen()) {
            m_entryField->open();
            layoutEntryField();
        }
        return;
    }
    if (!Vxtemplatefield)
        return;
    // The label is read before the field exists: once it does, the label is what the field holds.
    const VxOwnedString label = VxRetained(computeShownLabel());
    std::unique_ptr<VxControl> copy = Vxtemplatefield->clone();
    m_entryField.reset(static_cast<VxField*>(copy.release()));
    m_entryField->setOwner(this);
    m_entryField->setId(getId());
    m_entryField->setName(getName());
    m_entryField->appearance().borderWidth = 0;
    m_entryField->setFlags(kEntryFieldFlags);
    VxMargins margins = m_entryField->getMargins();
    margins.top = kEntryFieldTopMargin;
    if (Vxlook == VxLook::Windows95) {
        // The text sits lower in a small font, so that it stays in the middle of the box.
        const std::shared_ptr<VxFont> font = copyFont();
        const float ascent = font ? VxFontGetAscent(font.get()) : float(getEffectiveTextSize());
        margins.left = kEntryFieldWindowsLeftMargin;
        margins.top = ascent < kEntryFieldSmallFont ? 9 : 5;
    }
    m_entryField->setMargins(margins);
    m_entryField->replaceAllText(0, label);
    if (isOpen())
        m_entryField->open();
    layoutEntryField();
}

void VxButton::layoutEntryField()
{
    if (!m_entryField)
        return;
    if (VxThemeSupports(VxThemeWidgetType::ComboBox)) {
        // The theme says where the text of its combo box goes.
        VxThemeWidgetInfo info = getThemeInfo(VxThemeWidgetType::ComboBox);
        info.part = VxThemePart::ComboText;
        if (const std::optional<VxRectangle> area = Vxcurtheme->getWidgetRect(info, m_rect)) {
            VxRectangle rect = *area;
            rect.y = int16_t(m_rect.y + (int32_t(m_rect.height) - rect.height) / 2);
            m_entryField->setRect(rect);
            return;
        }
    }
    const uint16_t border = appearance().borderWidth;
    VxRectangle rect = VxUtilRectInset(m_rect, border);
    const int32_t reduce = rect.height + (VxLookIsClassicMac() ? 5 : 0);
    rect.width = uint16_t(std::max<int32_t>(rect.width - reduce, 0));
    m_entryField->setRect(rect);
}

void VxButton::takeLabelFromEntryField()
{
    if (!m_entryField)
        return;
    m_label = m_entryField->GetText(0);
    setFlag(VxButtonFlags::HasLabel, true);
}

void VxButton::releaseEntryField()
{
    if (!m_entryField)
        return;
    takeLabelFromEntryField();
    std::unique_ptr<VxField> field = std::move(m_entryField);
    while (field->isOpen())
        field->close();
}

bool VxButton::isInsideEntryField() const
{
    return m_entryField && VxUtilRectContainsPoint(m_entryField->getRect(), m_mousePosition.x, m_mousePosition.y);
}
