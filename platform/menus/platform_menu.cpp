/*
 * Holds a menu as a list of items and turns it into the description that the window system takes.
 * An item shares ownership of its submenu, while the submenu points back to its parent with a bare
 * pointer, so the two links have to be changed together. The item setters ignore an index past the
 * end.
 */
#include "platform/menus/platform_menu.h"

#include "foundation/string.h"

#include <algorithm>
#include <utility>

namespace {

// Command becomes Ctrl and Control becomes Super, so Shift with Command gives Shift with Ctrl.
// Bits outside the table, such as those of the key, are dropped.
uint32_t backendModifiersOf(uint32_t accelerator)
{
    namespace Accelerator = VxPlatformAccelerator;
    constexpr std::pair<uint32_t, uint32_t> kMeanings[] = {
        {Accelerator::Shift, VxBackendModifiers::Shift},
        {Accelerator::Command, VxBackendModifiers::Ctrl},
        {Accelerator::Option, VxBackendModifiers::Alt},
        {Accelerator::Control, VxBackendModifiers::Super},
    };
    uint32_t modifiers = 0;
    for (const auto& [bit, modifier] : kMeanings)
        modifiers |= accelerator & bit ? modifier : 0;
    return modifiers;
}

VxBackendMenuMark backendMarkOf(VxPlatformMenuMark mark)
{
    switch (mark) {
    case VxPlatformMenuMark::Check: return VxBackendMenuMark::Check;
    case VxPlatformMenuMark::Diamond: return VxBackendMenuMark::Radio;
    case VxPlatformMenuMark::Mixed: return VxBackendMenuMark::Mixed;
    default: return VxBackendMenuMark::None;
    }
}

} // namespace

VxPlatformMenuRef VxPlatformMenu::create()
{
    return std::make_shared<VxPlatformMenu>();
}

VxPlatformMenu::~VxPlatformMenu()
{
    // A submenu may outlive this menu if something else holds it, and its parent pointer must not
    // be left pointing here.
    removeAllItems();
}

uint32_t VxPlatformMenu::insert(int32_t index, Item item)
{
    // With three items, -1 and 7 both give 3, the end, while 1 puts the item before the second.
    const size_t at = index < 0 ? m_items.size() : std::min<size_t>(static_cast<size_t>(index), m_items.size());
    m_items.insert(m_items.begin() + static_cast<ptrdiff_t>(at), std::move(item));
    return static_cast<uint32_t>(at);
}

uint32_t VxPlatformMenu::addItem(int32_t index)
{
    return insert(index, Item{.tag = VxRetained(kVxEmptyString)});
}

uint32_t VxPlatformMenu::addSeparator(int32_t index)
{
    return insert(index, Item{.tag = VxRetained(kVxEmptyString), .isSeparator = true});
}

void VxPlatformMenu::detach(Item& item)
{
    // A submenu that has since been put into another menu has that one as its parent, and keeps
    // it. The pointer is cleared before the reset, which may destroy the submenu.
    if (item.submenu && item.submenu->m_parent == this)
        item.submenu->m_parent = nullptr;
    item.submenu.reset();
}

void VxPlatformMenu::removeAllItems()
{
    for (Item& item : m_items)
        detach(item);
    m_items.clear();
}

VxPlatformMenu* VxPlatformMenu::getParent(uint32_t& index) const
{
    index = 0;
    if (m_parent == nullptr)
        return nullptr;
    // The index is searched for rather than stored, since inserting items shifts those after them.
    // If several items hold this menu, the first is given.
    const auto found =
        std::ranges::find_if(m_parent->m_items, [&](const Item& item) { return item.submenu.get() == this; });
    index = static_cast<uint32_t>(found - m_parent->m_items.begin());
    return m_parent;
}

void VxPlatformMenu::setItemTitle(uint32_t index, std::string title)
{
    if (index < m_items.size())
        m_items[index].title = std::move(title);
}

void VxPlatformMenu::setItemTag(uint32_t index, VxStringRef tag)
{
    if (index < m_items.size())
        m_items[index].tag = VxRetained(tag);
}

void VxPlatformMenu::setItemAction(uint32_t index, VxPlatformMenuItemAction action)
{
    if (index < m_items.size())
        m_items[index].action = action;
}

void VxPlatformMenu::setItemAccelerator(uint32_t index, uint32_t accelerator)
{
    if (index < m_items.size())
        m_items[index].accelerator = accelerator;
}

void VxPlatformMenu::setItemEnabled(uint32_t index, bool enabled)
{
    if (index < m_items.size())
        m_items[index].isEnabled = enabled;
}

void VxPlatformMenu::setItemMark(uint32_t index, VxPlatformMenuMark mark)
{
    // A value beyond the last mark is ignored, and the item keeps the mark it had.
    if (index < m_items.size() && mark <= VxPlatformMenuMark::Mixed)
        m_items[index].mark = mark;
}

void VxPlatformMenu::setItemSubmenu(uint32_t index, VxPlatformMenuRef submenu)
{
    if (index >= m_items.size())
        return;
    if (submenu)
        submenu->m_parent = this;
    // The same menu again keeps its place.
    Item& item = m_items[index];
    // Holding the earlier submenu until the end keeps it alive while its parent pointer is
    // cleared, even if this item was its last owner.
    const VxPlatformMenuRef earlier = std::exchange(item.submenu, std::move(submenu));
    if (earlier && earlier != item.submenu && earlier->m_parent == this)
        earlier->m_parent = nullptr;
}

// Copies the items and, by recursion, their submenus, so no menu may be contained in itself. A
// separator carries nothing but its flag.
std::vector<VxBackendMenuItem> VxPlatformMenu::describe() const
{
    std::vector<VxBackendMenuItem> items;
    items.reserve(m_items.size());
    for (const Item& item : m_items) {
        VxBackendMenuItem& described = items.emplace_back();
        described.isSeparator = item.isSeparator;
        if (item.isSeparator)
            continue;
        described.title = item.title;
        described.isEnabled = item.isEnabled;
        described.mark = backendMarkOf(item.mark);
        // The accelerator 0x800063 splits into the key 0x63 and the Command bit, which becomes
        // Ctrl.
        described.acceleratorKey = item.accelerator & VxPlatformAccelerator::KeyMask;
        described.acceleratorModifiers = backendModifiersOf(item.accelerator);
        if (item.submenu)
            described.submenu = item.submenu->describe();
    }
    return items;
}
