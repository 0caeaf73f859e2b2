/*
 * Builds the menu bar from the buttons of a group, gives its description to the window that shows
 * it, and turns the user's choices into messages to those buttons. The bar's items and m_buttons
 * are built together, so an index into one is an index into the other. When a menu opens, a
 * message first lets scripts change things, and then that menu alone is rebuilt from its button. A
 * choice arrives as a path of indexes, is followed down to its item, and is climbed back up to
 * collect the tags. The Dock menu comes from indented text instead and reports to the default
 * stack's current card.
 */
#include "platform/desktop/desktop_menus.h"

#include "engine/controls/button/button.h"
#include "engine/core/global_names.h"
#include "engine/drawing/redraw.h"
#include "engine/objects/card.h"
#include "engine/objects/group.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/stack/stack.h"
#include "engine/objects/stack/stack_list.h"
#include "engine/system/text_encodings.h"
#include "foundation/string.h"
#include "platform/desktop/desktop_device.h"
#include "platform/desktop/engine_handlers.h"
#include "platform/windows/platform_window.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

using Action = VxPlatformMenuItemAction;

// Pairs a tag, compared without regard to case, with the system action that it stands for.
struct TaggedAction {
    std::string_view tag;
    Action action;
};

constexpr TaggedAction kTaggedActions[] = {
    {"About", Action::About},
    {"Preferences", Action::Preferences},
    {"Quit", Action::Quit},
    {"Undo", Action::Undo},
    {"Redo", Action::Redo},
    {"Cut", Action::Cut},
    {"Copy", Action::Copy},
    {"Paste", Action::Paste},
    {"Select All", Action::SelectAll},
    {"Clear", Action::Clear},
};

// A known tag decides first, in whichever menu it stands. Without one, the label counts, but only
// under the matching menu title: "Preferences..." under "Edit" gives Preferences, and under
// "Tools" it gives None. "Exit" has to match in full, while the other two labels need only begin
// with the word.
Action actionOf(VxStringRef tag, VxStringRef label, std::string_view menuTitle)
{
    for (const auto& [name, action] : kTaggedActions) {
        if (VxStringIsEqualToCString(tag, name, VxStringOptions::Caseless))
            return action;
    }
    const auto titled = [&](std::string_view title) { return menuTitle == title; };
    if (titled("Edit") && VxStringBeginsWithCString(label, "Preferences", VxStringOptions::Exact))
        return Action::Preferences;
    if (titled("Help") && VxStringBeginsWithCString(label, "About", VxStringOptions::Exact))
        return Action::About;
    if (titled("File") && VxStringIsEqualToCString(label, "Exit", VxStringOptions::Exact))
        return Action::Quit;
    return Action::None;
}

// The keys that a menu can show as accelerators: characters, and these.
constexpr std::array<std::pair<uint32_t, uint32_t>, 14> kSpecialKeyRanges = {{
    {0xFF08, 0xFF09}, // backspace, tab
    {0xFF0D, 0xFF0D}, // return
    {0xFF8D, 0xFF8D}, // keypad enter
    {0xFF51, 0xFF54}, // left, up, right, down
    {0xFFBE, 0xFFE0}, // F1 to F35
    {0xFF63, 0xFF63}, // insert
    {0xFF50, 0xFF50}, // home
    {0xFF58, 0xFF58}, // begin
    {0xFF57, 0xFF57}, // end
    {0xFF55, 0xFF56}, // page up, page down
    {0xFF14, 0xFF14}, // scroll lock
    {0xFF13, 0xFF13}, // pause
    {0xFF15, 0xFF15}, // system request
    {0xFF6B, 0xFF6B}, // break
}};

// Returns 0 for a key that cannot be shown. Printable ASCII is folded, so a letter's two cases
// give one accelerator; 0xFF52 lies within 0xFF51 to 0xFF54 and comes back unchanged; 0xFF1B lies
// in no range and gives 0.
uint32_t acceleratorKeyOf(uint32_t key)
{
    if (key >= 32 && key <= 126)
        return VxUtilFoldCharCode(key);
    for (const auto& [first, last] : kSpecialKeyRanges) {
        if (key >= first && key <= last)
            return key;
    }
    return 0;
}

// Translates the engine's bits into the platform's, which the caller combines with the key in one
// number. Alt becomes Option.
uint32_t acceleratorModifiersOf(uint8_t modifiers)
{
    namespace Modifiers = VxAcceleratorModifiers;
    namespace Accelerator = VxPlatformAccelerator;
    return (modifiers & Modifiers::Shift ? Accelerator::Shift : 0) |
           (modifiers & Modifiers::Command ? Accelerator::Command : 0) |
           (modifiers & Modifiers::Alt ? Accelerator::Option : 0) |
           (modifiers & Modifiers::Control ? Accelerator::Control : 0);
}

// The radio flag only picks the shape of the mark; without Marked it shows nothing.
VxPlatformMenuMark markOf(uint8_t flags)
{
    if (!(flags & VxMenuItemFlags::Marked))
        return VxPlatformMenuMark::None;
    return flags & VxMenuItemFlags::Radio ? VxPlatformMenuMark::Diamond : VxPlatformMenuMark::Check;
}

// Turns menu text into items, nesting by depth.
class MenuBuilder final : public VxMenuParseCallback {
public:
    // The title is read once, here, so the root must have its title by now. Items in submenus are
    // judged by this title as well, not by that of their parent item.
    MenuBuilder(VxPlatformMenu& root, VxButton& button) : m_button(button), m_title(root.getTitle())
    {
        m_levels.push_back(&root);
    }

    void item(VxMenuItem& item) override
    {
        // An item at depth 2 needs three open levels. Each missing level becomes a submenu of the
        // last item so far, and an empty menu first gets a blank item to carry it. A text that
        // starts at depth 1 thus yields a blank root item with the submenu below it.
        while (m_levels.size() < static_cast<size_t>(item.depth) + 1) {
            VxPlatformMenu& top = *m_levels.back();
            if (top.countItems() == 0)
                top.addItem(-1);
            VxPlatformMenuRef submenu = VxPlatformMenu::create();
            // The parent item now holds the submenu, which keeps the raw pointer in m_levels valid
            // after the local reference is gone.
            top.setItemSubmenu(top.countItems() - 1, submenu);
            m_levels.push_back(submenu.get());
        }
        // Coming back from a deeper item closes the levels below: after depth 2, an item at depth
        // 0 leaves just the root.
        m_levels.resize(static_cast<size_t>(item.depth) + 1);
        VxPlatformMenu& menu = *m_levels.back();

        if (VxStringIsEqualToCString(item.label, "-", VxStringOptions::Exact)) {
            // A separator takes up an index like any other item, so it counts in the positions
            // that are later stored as menu history.
            menu.addSeparator(-1);
            return;
        }
        const uint32_t index = menu.addItem(-1);
        menu.setItemTitle(index, VxStringConvertToUTF8(item.label));
        const Action action = actionOf(item.tag, item.label, m_title);
        menu.setItemAction(index, action);
        // The tag is replaced before it is stored, so that "Exit" under "File" is picked as
        // "Quit", whatever tag its text gave.
        switch (action) {
        case Action::Quit: item.tag = VxStringFromUTF8("Quit"); break;
        case Action::Preferences: item.tag = VxStringFromUTF8("Preferences"); break;
        case Action::About: item.tag = VxStringFromUTF8("About"); break;
        default: break;
        }
        menu.setItemTag(index, item.tag);
        menu.setItemEnabled(index, !(item.flags & VxMenuItemFlags::Disabled));
        menu.setItemMark(index, markOf(item.flags));

        const uint32_t key = acceleratorKeyOf(item.acceleratorKey);
        // A key that cannot be shown is not registered with the stacks either.
        if (key == 0)
            return;
        // In a bar of menus a bare character goes with the Command key.
        uint8_t modifiers = item.acceleratorModifiers;
        // A key given by name keeps its empty modifiers, so a bare function key stays bare.
        if (modifiers == 0 && VxStringIsEmpty(item.acceleratorName))
            modifiers = VxAcceleratorModifiers::Command;
        menu.setItemAccelerator(index, key | acceleratorModifiersOf(modifiers));
        // Registration makes the key findable through the stacks, with the same modifiers as
        // shown. A button outside a stack merely displays its accelerator.
        if (VxStack* stack = m_button.getStack())
            Vxstacks.addAccelerator(
                m_button, *stack,
                item.acceleratorKey <= 127 ? VxUtilFoldCharCode(item.acceleratorKey) : item.acceleratorKey, modifiers);
    }

private:
    VxButton& m_button;
    std::string m_title;
    // The menu open at each depth, the root at 0. The pointers don't own; the tree under the root
    // does.
    std::vector<VxPlatformMenu*> m_levels;
};

// The current bar goes before the default one. The result is null when neither is set.
VxGroup* menubarGroup()
{
    return Vxmenubar ? Vxmenubar.get() : Vxdefaultmenubar.get();
}

// The window that shows the bar: that of the stack whose bar it is, else that of the top document.
VxPlatformWindow* menubarWindow()
{
    if (Vxmenubar) {
        // There is no falling back to a document here: if this stack has no window, no window
        // shows the bar.
        VxStack* stack = Vxmenubar->getStack();
        return stack ? stack->getWindow() : nullptr;
    }
    // The snapshot holds handles, and each is tested before use because its stack may be gone.
    for (const VxHandleOf<VxStack>& stack : Vxstacks.snapshot()) {
        VxPlatformWindow* window = stack ? stack->getWindow() : nullptr;
        if (window && window->isVisible() && window->getStyle() == VxPlatformWindowStyle::Document)
            return window;
    }
    return nullptr;
}

// Parsed lines of the Dock menu's text.
struct DockLine {
    // The number of tabs before the label.
    uint32_t depth = 0;
    std::string label;
    std::string tag;
    bool isDisabled = false;
};

// Reads one item from each line: tabs for depth, then "(" for disabled, then the label and, after
// a bar, the tag. A tab followed by "(Open|open" gives depth 1, disabled, label "Open" and tag
// "open".
std::vector<DockLine> parseDockLines(const std::string& text)
{
    std::vector<DockLine> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // The last line needs no line feed, and a line feed at the very end adds no empty item.
        if (end == std::string::npos)
            end = text.size();
        std::string_view line(text.data() + start, end - start);
        start = end + 1;
        DockLine parsed;
        while (!line.empty() && line.front() == '\t') {
            ++parsed.depth;
            line.remove_prefix(1);
        }
        if (!line.empty() && line.front() == '(') {
            parsed.isDisabled = true;
            line.remove_prefix(1);
        }
        const size_t bar = line.find('|');
        parsed.label = line.substr(0, bar);
        if (bar != std::string_view::npos)
            parsed.tag = line.substr(bar + 1);
        lines.push_back(std::move(parsed));
    }
    return lines;
}

// Fills the menu with the lines from `next` on that lie deeper than `depth`.
void fillDockMenu(VxPlatformMenu& menu, const std::vector<DockLine>& lines, size_t& next, uint32_t depth)
{
    // The position is shared with the recursive calls, so each line is used once. For depths 0, 1,
    // 1, 0 the first line opens a submenu that takes the next two, and the last line ends that
    // call and lands in the outer menu. Depth 0 accepts every line.
    while (next < lines.size() && (depth == 0 || lines[next].depth >= depth)) {
        const DockLine& line = lines[next++];
        if (line.label == "-") {
            menu.addSeparator(-1);
            // A separator never carries a submenu: deeper lines right after it join the same menu.
            continue;
        }
        const uint32_t index = menu.addItem(-1);
        menu.setItemTitle(index, line.label);
        // Without a tag of its own, an item is picked under its label.
        menu.setItemTag(index, VxStringFromUTF8(line.tag.empty() ? line.label : line.tag));
        menu.setItemEnabled(index, !line.isDisabled);
        if (next < lines.size() && lines[next].depth > line.depth) {
            VxPlatformMenuRef submenu = VxPlatformMenu::create();
            // The first deeper line sets the submenu's depth, so a jump from 0 to 2 makes one
            // submenu, not two.
            fillDockMenu(*submenu, lines, next, lines[next].depth);
            menu.setItemSubmenu(index, std::move(submenu));
        }
    }
}

// Null when the screen device is of another kind; the handlers at the end then do nothing.
VxDesktopMenus* desktopMenus()
{
    auto* device = dynamic_cast<VxDesktopScreenDevice*>(Vxscreen.get());
    return device ? &device->menus() : nullptr;
}

} // namespace

// Appends to what the menu already holds, so a caller that rebuilds has to empty it first. The
// menu's title must be set beforehand, as it takes part in choosing the actions.
void VxDesktopBuildMenu(VxPlatformMenu& menu, VxButton& button, VxButtonMenuMode mode)
{
    MenuBuilder builder(menu, button);
    VxMenuParse(button.GetText(), builder, mode);
}

VxDesktopMenus::~VxDesktopMenus()
{
    forgetWindow();
}

// Only the link to the window goes. The built bar and its buttons stay, so a later show() can put
// them on a window again.
void VxDesktopMenus::forgetWindow()
{
    if (m_window)
        m_window->setMenubar({});
    m_window = {};
}

void VxDesktopMenus::updateMenubar()
{
    // A request made during the message in handleMenuUpdate is dropped, not postponed; that method
    // rebuilds the opened menu itself afterwards.
    if (m_updates != 0)
        return;
    // The first bar ever set becomes the default.
    if (!Vxdefaultmenubar)
        Vxdefaultmenubar = Vxmenubar;
    VxGroup* group = menubarGroup();
    if (group == nullptr)
        return;

    // Bar and button list are built aside and stored together at the end, which keeps their
    // indexes in step. A skipped button takes a place in neither.
    VxPlatformMenuRef bar = VxPlatformMenu::create();
    std::vector<VxHandleOf<VxButton>> buttons;
    for (VxControl& control : group->getControls()) {
        VxButton* button = VxButton::from(&control);
        if (button == nullptr)
            continue;
        // Stands before the test for hidden and unlabelled buttons, so that those lose their
        // accelerators too.
        Vxstacks.removeAccelerator(*button, nullptr);
        VxStringRef label = button->computeShownLabel();
        if (VxStringIsEmpty(label) || !button->isVisible(false))
            continue;
        VxPlatformMenuRef submenu = VxPlatformMenu::create();
        std::string title = VxStringConvertToUTF8(label);
        submenu->setTitle(title);
        const uint32_t index = bar->addItem(-1);
        bar->setItemTitle(index, std::move(title));
        bar->setItemTag(index, label);
        bar->setItemEnabled(index, !button->isDisabled());
        bar->setItemSubmenu(index, submenu);
        VxDesktopBuildMenu(*submenu, *button, VxButtonMenuMode::Pulldown);
        buttons.emplace_back(button);
    }
    m_menubar = std::move(bar);
    m_buttons = std::move(buttons);
    show();
}

// Finds the window anew at each call, because the top document may have changed. The window that
// had the bar is cleared before the new one takes over.
void VxDesktopMenus::show()
{
    VxPlatformWindow* window = menubarWindow();
    if (window != m_window.get()) {
        if (m_window)
            m_window->setMenubar({});
        m_window = VxOwnedWindow::retained(window);
    }
    // A hidden bar is sent as an empty list. Until a bar has been built, nothing is sent.
    if (m_window && m_menubar)
        m_window->setMenubar(m_isVisible ? m_menubar->describe() : std::vector<VxBackendMenuItem>{});
}

void VxDesktopMenus::setVisible(bool isVisible)
{
    // Only a real change reaches the window.
    if (std::exchange(m_isVisible, isVisible) != isVisible)
        show();
}

void VxDesktopMenus::setDockMenu(VxStringRef menuText)
{
    const std::vector<DockLine> lines = parseDockLines(VxStringConvertToUTF8(menuText));
    if (!m_dockMenu)
        m_dockMenu = VxPlatformMenu::create();
    // The same menu object is refilled each time, so the old items have to go first.
    m_dockMenu->removeAllItems();
    size_t next = 0;
    fillDockMenu(*m_dockMenu, lines, next, 0);
}

// Runs before a menu is shown. Only the Dock menu, the bar itself and the menus directly below the
// bar are served; deeper submenus are rebuilt along with the menu above them.
void VxDesktopMenus::handleMenuUpdate(VxPlatformMenu& menu)
{
    if (isDockMenu(&menu)) {
        if (Vxdefaultstack)
            Vxdefaultstack->ensureCurrentCard().sendMessageWithValues(VxNames::IconMenuOpening, {});
        return;
    }
    uint32_t index = 0;
    // Also sets the index to the menu's place in its parent, which for a menu of the bar is its
    // button's place in m_buttons.
    VxPlatformMenu* parent = menu.getParent(index);
    const bool isBar = &menu == m_menubar.get();
    if (!isBar && (parent == nullptr || parent != m_menubar.get()))
        return;
    if (!isBar && (index >= m_buttons.size() || !m_buttons[index]))
        return;

    // Keep the bar alive, for scripts may rebuild it.
    const VxPlatformMenuRef bar = m_menubar;
    // The lock lasts only for this block, so the screen is released again before the menu is
    // rebuilt.
    if (VxGroup* group = menubarGroup()) {
        const VxScreenLock lock;
        ++m_updates;
        const VxOwnedString one = VxStringFromUTF8("1");
        group->sendMessageWithValues(VxNames::MouseDown, {one.get()});
        --m_updates;
    }
    // After the scripts have run, the menu may belong to a bar that is no longer current, and
    // filling it would be pointless.
    if (isBar || bar != m_menubar || index >= m_buttons.size())
        return show();
    // The handle is read again because the message may have deleted the button.
    VxButton* button = m_buttons[index].get();
    if (button == nullptr)
        return show();
    menu.removeAllItems();
    // Has to precede the rebuild, which registers the button's accelerators anew.
    Vxstacks.removeAccelerator(*button, nullptr);
    VxDesktopBuildMenu(menu, *button, VxButtonMenuMode::Pulldown);
    show();
}

// Climbs from the chosen item to the bar and puts each tag in front of the earlier ones. For item
// 1 in the submenu of item 3 of the bar's first menu, the path holds the tags of items 3 and 1,
// index ends as 3, and at ends as 0, the button's place.
void VxDesktopMenus::handleMenuSelect(VxPlatformMenu& chosen, uint32_t index)
{
    std::vector<VxOwnedString> tags;
    VxPlatformMenu* menu = &chosen;
    VxPlatformMenu* outermost = menu;
    uint32_t at = index;
    while (menu && menu != m_menubar.get()) {
        const VxPlatformMenu::Item* item = menu->getItem(at);
        tags.insert(tags.begin(), VxRetained(item ? item->tag.get() : kVxEmptyString));
        index = at;
        outermost = menu;
        menu = menu->getParent(at);
    }
    const VxOwnedString path = VxMenuJoinPath(tags);

    // Buttons draw their popups themselves here, so only the Dock menu is left.
    if (menu == nullptr) {
        if (isDockMenu(outermost) && Vxdefaultstack)
            Vxdefaultstack->ensureCurrentCard().sendMessageWithValues(VxNames::IconMenuPick, {path.get()});
        return;
    }
    if (at >= m_buttons.size())
        return;
    VxButton* button = m_buttons[at].get();
    if (button == nullptr)
        return;
    // The pick runs scripts that may delete the button; the pin holds it until this method is
    // done.
    const VxObjectPin pin(*button);
    // History counts from 1 and refers to the item in the button's own menu, not in a submenu:
    // index 3 is stored as 4. It stops at 65535.
    button->storeMenuHistory(static_cast<uint16_t>(std::min<uint32_t>(index + 1, UINT16_MAX)));
    button->sendMenuPick(path);
}

// Holds its own references to the bar and the submenu, since the scripts run by the update may
// replace both.
void VxDesktopMenus::menubarOpened(uint32_t index)
{
    if (!m_menubar)
        return;
    const VxPlatformMenuRef bar = m_menubar;
    const VxPlatformMenu::Item* item = bar->getItem(index);
    if (item && item->submenu)
        handleMenuUpdate(*VxPlatformMenuRef(item->submenu));
}

// Follows the indexes from the bar down: {0, 3, 1} means the first menu, its item 3, and item 1 in
// that item's submenu. A path that no longer fits the menus is ignored, as is one that ends at a
// disabled item or a separator.
void VxDesktopMenus::menubarChosen(const std::vector<uint32_t>& path)
{
    if (!m_menubar || path.empty())
        return;
    VxPlatformMenuRef menu = m_menubar;
    for (size_t level = 0; level + 1 < path.size(); ++level) {
        const VxPlatformMenu::Item* item = menu->getItem(path[level]);
        if (item == nullptr || !item->submenu)
            return;
        menu = item->submenu;
    }
    const VxPlatformMenu::Item* item = menu->getItem(path.back());
    if (item && item->isEnabled && !item->isSeparator)
        handleMenuSelect(*menu, path.back());
}

// Entry point for an opened menu, with its index in the bar.
void VxEngineHandleMenubarOpened(uint32_t index)
{
    if (VxDesktopMenus* menus = desktopMenus())
        menus->menubarOpened(index);
}

void VxEngineHandleMenubarChosen(const std::vector<uint32_t>& path)
{
    if (VxDesktopMenus* menus = desktopMenus())
        menus->menubarChosen(path);
}
