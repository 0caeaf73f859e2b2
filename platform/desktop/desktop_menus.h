// The menus that the desktop shows for the engine: the menu bar, made from the buttons of the menu-bar group, and the
// Dock menu, made from a text that scripts set. A pick comes back to the button as "menuPick".

#pragma once

#include "engine/controls/button/menu_parser.h"
#include "engine/core/defined_above/object_handle.h"
#include "platform/menus/platform_menu.h"
#include "platform/windows/handles.h"

#include <vector>

class VxButton;

// Builds the menu from the button's menu text. The accelerators of its items are registered for the button.
void VxDesktopBuildMenu(VxPlatformMenu& menu, VxButton& button, VxButtonMenuMode mode);

class VxDesktopMenus {
public:
    VxDesktopMenus() = default;
    VxDesktopMenus(const VxDesktopMenus&) = delete;
    ~VxDesktopMenus();

    // Builds the bar again from the buttons of the group, and shows it in the window of the stack that it is for.
    void updateMenubar();
    void setDockMenu(VxStringRef menuText);
    // Whether the bar is shown at all.
    void setVisible(bool isVisible);
    bool isDockMenu(const VxPlatformMenu* menu) const { return menu && menu == m_dockMenu.get(); }
    const VxPlatformMenuRef& getMenubar() const { return m_menubar; }
    const VxPlatformMenuRef& getDockMenu() const { return m_dockMenu; }

    // A menu is about to open.
    void handleMenuUpdate(VxPlatformMenu& menu);
    // The user chose the item of a menu.
    void handleMenuSelect(VxPlatformMenu& menu, uint32_t index);

    // From the window system, by the positions of items in the bar.
    void menubarOpened(uint32_t index);
    void menubarChosen(const std::vector<uint32_t>& path);
    // Before the windows go.
    void forgetWindow();

private:
    void show();

    VxPlatformMenuRef m_menubar;
    std::vector<VxHandleOf<VxButton>> m_buttons; // Of the bar's menus, in order.
    uint32_t m_updates = 0;                      // Under way.
    VxOwnedWindow m_window;                      // That shows the bar.
    bool m_isVisible = true;
    VxPlatformMenuRef m_dockMenu;
};
