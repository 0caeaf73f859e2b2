// A menu as the window system shows it: items with titles, tags, accelerators, marks and submenus. The engine fills
// these from the menu text of its buttons; a menu that an item holds as its submenu lives as long as that item does.

#pragma once

#include "foundation/value.h"
#include "platform/backend.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class VxPlatformMenu;
using VxPlatformMenuRef = std::shared_ptr<VxPlatformMenu>;

// What an item stands for beyond its own pick.
enum class VxPlatformMenuItemAction : uint8_t {
    None = 0,
    Quit = 1,
    About = 2,
    Preferences = 3,
    Undo = 4,
    Redo = 5,
    Cut = 6,
    Copy = 7,
    Paste = 8,
    Clear = 9,
    SelectAll = 10,
};

enum class VxPlatformMenuMark : uint8_t { None = 0, Check = 1, Diamond = 2, Mixed = 3 };

// An accelerator: the key, an X keysym that is lower case where it is a character, and the modifiers.
namespace VxPlatformAccelerator {
constexpr uint32_t KeyMask = 0x1FFFF;
constexpr uint32_t Shift = 1u << 22;
constexpr uint32_t Command = 1u << 23;
constexpr uint32_t Option = 1u << 24;
constexpr uint32_t Control = 1u << 25;
} // namespace VxPlatformAccelerator

class VxPlatformMenu {
public:
    struct Item {
        std::string title; // UTF-8
        VxOwnedString tag;
        VxPlatformMenuItemAction action = VxPlatformMenuItemAction::None;
        uint32_t accelerator = 0;
        bool isEnabled = true;
        bool isSeparator = false;
        VxPlatformMenuMark mark = VxPlatformMenuMark::None;
        VxPlatformMenuRef submenu;
    };

    static VxPlatformMenuRef create();
    VxPlatformMenu() = default;
    VxPlatformMenu(const VxPlatformMenu&) = delete;
    ~VxPlatformMenu();

    const std::string& getTitle() const { return m_title; }
    void setTitle(std::string title) { m_title = std::move(title); }

    uint32_t countItems() const { return static_cast<uint32_t>(m_items.size()); }
    // At the index, or at the end for -1 or an index past it. Gives where it went.
    uint32_t addItem(int32_t index);
    uint32_t addSeparator(int32_t index);
    void removeAllItems();

    // The menu whose item holds this one as submenu, and that item's index; null and 0 for none.
    VxPlatformMenu* getParent(uint32_t& index) const;

    // Null past the end.
    const Item* getItem(uint32_t index) const { return index < m_items.size() ? &m_items[index] : nullptr; }
    void setItemTitle(uint32_t index, std::string title);
    void setItemTag(uint32_t index, VxStringRef tag);
    void setItemAction(uint32_t index, VxPlatformMenuItemAction action);
    void setItemAccelerator(uint32_t index, uint32_t accelerator);
    void setItemEnabled(uint32_t index, bool enabled);
    void setItemMark(uint32_t index, VxPlatformMenuMark mark);
    // The item keeps the submenu; one that it held before is let go.
    void setItemSubmenu(uint32_t index, VxPlatformMenuRef submenu);

    // For the window system.
    std::vector<VxBackendMenuItem> describe() const;

private:
    uint32_t insert(int32_t index, Item item);
    void detach(Item& item);

    std::string m_title;
    std::vector<Item> m_items;
    VxPlatformMenu* m_parent = nullptr;
};
