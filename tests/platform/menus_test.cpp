/*
 * Follows a menu bar from the text of script buttons to platform menus, on to the fake window
 * system, and back as menuPick messages. The fixture sends "build" and updates the menu bar; the
 * tests then read the menus, or hand the engine's handlers a pick as a path of indexes. The script
 * adds what it hears to the global gOut, which takeGlobal reads. The dock menu is built from plain
 * text instead, and the last test works on platform menus without an engine.
 */
#include "engine/objects/object_globals.h"
#include "engine/objects/stack/stack.h"
#include "foundation/string.h"
#include "platform/desktop/desktop_device.h"
#include "platform/desktop/engine_handlers.h"
#include "tests/support/engine_fake_backend.h"
#include "tests/support/engine_fixture.h"

#include <gtest/gtest.h>

namespace {

// A menu bar of three buttons, of which the last is hidden.
constexpr const char* kScript = R"(
on build
   create group "Bar"
   create button "File" in group "Bar"
   set the style of it to "menu"
   set the text of it to "New/N" & return & "-" & return & "Recent" & return & tab & "One/|first" & return & "Exit"
   create button "Edit" in group "Bar"
   set the style of it to "menu"
   set the text of it to "(Undo/Z" & return & "Copy/C" & return & "Preferences..." & return & "!cBold/%B"
   create button "Hidden" in group "Bar"
   set the style of it to "menu"
   set the visible of it to false
   set the defaultMenubar to the long id of group "Bar"
end build

on menuPick p
   global gOut
   put the short name of the target && p && the menuHistory of the target after gOut
end menuPick

on deleteEdit
   delete button "Edit"
end deleteEdit

on renameOnOpening
   put "on mouseDown p" & return & "set the text of button" && quote & "Edit" & quote && "to" && quote & \
      "Paste/V" & quote && "& return &" && quote & "Redo" & quote & return & "end mouseDown" into tScript
   set the script of group "Bar" to tScript
end renameOnOpening
)";

class Menubar : public testing::Test {
protected:
    // The script makes the buttons and names their group as the default menu bar; the update then
    // turns them into platform menus, so it has to come second.
    Menubar()
    {
        stack->sendMessage(VxNAME("build"));
        Vxscreen->updateMenubar();
    }
    // The global would go on naming a group of this test's stack. A destructor's body runs before
    // the members are destroyed, so it is cleared while the stack still lives.
    ~Menubar() override { Vxdefaultmenubar = nullptr; }

    VxDesktopMenus& menus() { return static_cast<VxDesktopScreenDevice&>(*Vxscreen).menus(); }
    // Looks the menu up anew at each call, so it also finds one that was rebuilt in between. The
    // item must have a submenu.
    const VxPlatformMenu& menu(uint32_t index) { return *menus().getMenubar()->getItem(index)->submenu; }

    // Declared before the stack, so that the desktop is there first and goes last.
    FakeDesktop desktop;
    TestStack stack{kScript};
};

TEST_F(Menubar, VisibleButtonsWithLabelsBecomeMenusOfTheirLines)
{
    const VxPlatformMenu& bar = *menus().getMenubar();
    ASSERT_EQ(bar.countItems(), 2u);
    EXPECT_EQ(bar.getItem(0)->title, "File");
    EXPECT_EQ(menu(0).getTitle(), "File");

    const VxPlatformMenu& file = menu(0);
    // Five lines make four items: the line that starts with a tab goes into the submenu of
    // "Recent". The "/" and the tag after "|" are taken off its title.
    ASSERT_EQ(file.countItems(), 4u);
    EXPECT_TRUE(file.getItem(1)->isSeparator);
    EXPECT_EQ(file.getItem(2)->submenu->getItem(0)->title, "One");
    // Exit in a menu titled File quits, and is tagged for it.
    EXPECT_EQ(file.getItem(3)->action, VxPlatformMenuItemAction::Quit);
    EXPECT_EQ(VxStringConvertToUTF8(file.getItem(3)->tag), "Quit");

    const VxPlatformMenu& edit = menu(1);
    // The signs in the text become properties: "(" disables an item and "!c" checks it. A disabled
    // Undo still gets its action.
    EXPECT_FALSE(edit.getItem(0)->isEnabled);
    EXPECT_EQ(edit.getItem(0)->action, VxPlatformMenuItemAction::Undo);
    EXPECT_EQ(edit.getItem(1)->action, VxPlatformMenuItemAction::Copy);
    EXPECT_EQ(edit.getItem(2)->action, VxPlatformMenuItemAction::Preferences);
    EXPECT_EQ(VxStringConvertToUTF8(edit.getItem(2)->tag), "Preferences");
    EXPECT_EQ(edit.getItem(3)->mark, VxPlatformMenuMark::Check);
}

TEST_F(Menubar, ABareCharacterGoesWithCommandAndAnotherModifierStaysAlone)
{
    namespace Accelerator = VxPlatformAccelerator;
    // "Copy/C" names a bare letter and gets Command; "Bold/%B" names Control with the "%" and gets
    // no Command besides. The letters are kept in lower case.
    EXPECT_EQ(menu(1).getItem(1)->accelerator, uint32_t('c') | Accelerator::Command);
    EXPECT_EQ(menu(1).getItem(3)->accelerator, uint32_t('b') | Accelerator::Control);

    // The window system is shown the same, with Ctrl for Command and Super for Control.
    const std::vector<VxBackendMenuItem> described = menus().getMenubar()->describe();
    EXPECT_EQ(described[1].submenu[1].acceleratorModifiers, VxBackendModifiers::Ctrl);
    EXPECT_EQ(described[1].submenu[3].acceleratorModifiers, VxBackendModifiers::Super);
}

TEST_F(Menubar, APickSendsTheTagsDownToTheItem)
{
    // The path leads through File and Recent to One, whose tag "first" is sent in place of its
    // title. Indexes count from 0 and menuHistory from 1, so Recent at index 2 gives 3.
    VxEngineHandleMenubarChosen({0, 2, 0});
    VxEngineHandleMenubarChosen({1, 1});
    // Disabled items and separators pick nothing.
    VxEngineHandleMenubarChosen({1, 0});
    VxEngineHandleMenubarChosen({0, 1});
    EXPECT_EQ(takeGlobal("gOut"), "File Recent|first 3Edit Copy 2");
}

TEST_F(Menubar, AMenuThatOpensIsBuiltAgainAfterTheGroupHearsMouseDown)
{
    // This just gives the group a mouseDown handler. The text of Edit changes when the menu opens
    // and the group hears that message.
    stack->sendMessage(VxNAME("renameOnOpening"));
    VxEngineHandleMenubarOpened(1);
    ASSERT_EQ(menu(1).countItems(), 2u);
    EXPECT_EQ(menu(1).getItem(0)->action, VxPlatformMenuItemAction::Paste);
    // Index 1 was Copy before the menu opened and is Redo now.
    VxEngineHandleMenubarChosen({1, 1});
    EXPECT_EQ(takeGlobal("gOut"), "Edit Redo 2");
}

TEST_F(Menubar, TheMenuOfADeletedButtonPicksNothing)
{
    // Holding the old bar lets the test pick from the menu of Edit after its button is gone. The
    // pick of New that follows shows that the other menus still answer.
    const VxPlatformMenuRef bar = menus().getMenubar();
    stack->sendMessage(VxNAME("deleteEdit"));
    menus().handleMenuSelect(*bar->getItem(1)->submenu, 1);
    VxEngineHandleMenubarChosen({0, 0});
    EXPECT_EQ(takeGlobal("gOut"), "File New 1");
}

TEST_F(Menubar, ShowsInTheTopDocumentWindowUnlessHidden)
{
    stack->openWindow({100, 100, 200, 100}, VxStackMode::TopLevel);
    // The fixture updated the menu bar before the stack had a window, so it is updated again here.
    Vxscreen->updateMenubar();
    FakeWindow& window = FakeDesktop::windowOf(*stack);
    ASSERT_EQ(window.menubar.size(), 2u);
    EXPECT_EQ(window.menubar[1].submenu[1].title, "Copy");
    Vxscreen->hideMenubar();
    EXPECT_TRUE(window.menubar.empty());
    // Both menus come back without another updateMenubar.
    Vxscreen->showMenubar();
    EXPECT_EQ(window.menubar.size(), 2u);
}

TEST_F(Menubar, TheDockMenuNestsByTabsAndKeepsDisabledItemsAndTags)
{
    // Six lines make four items, as the two with tabs go under Recent. What follows "|" is the
    // tag.
    menus().setDockMenu(VxStringFromUTF8("(Open|open\n-\nRecent\n\tOne\n\tTwo|2\nLast"));
    const VxPlatformMenu& dock = *menus().getDockMenu();
    ASSERT_EQ(dock.countItems(), 4u);
    EXPECT_FALSE(dock.getItem(0)->isEnabled);
    EXPECT_EQ(dock.getItem(0)->title, "Open");
    EXPECT_EQ(VxStringConvertToUTF8(dock.getItem(0)->tag), "open");
    EXPECT_TRUE(dock.getItem(1)->isSeparator);
    const VxPlatformMenu& recent = *dock.getItem(2)->submenu;
    ASSERT_EQ(recent.countItems(), 2u);
    EXPECT_EQ(VxStringConvertToUTF8(recent.getItem(1)->tag), "2");
    EXPECT_EQ(dock.getItem(3)->title, "Last");
    EXPECT_TRUE(menus().isDockMenu(&dock));
}

TEST(PlatformMenu, ItemsGoWhereAskedOrAtTheEndAndSubmenusKnowTheirParent)
{
    const VxPlatformMenuRef menu = VxPlatformMenu::create();
    menu->addItem(-1);
    menu->addItem(-1);
    // An index past the end appends, as -1 does, so this item gets index 2. The separator then
    // goes in front and moves the last item to 3.
    EXPECT_EQ(menu->addItem(5), 2u);
    EXPECT_EQ(menu->addSeparator(0), 0u);

    VxPlatformMenuRef submenu = VxPlatformMenu::create();
    menu->setItemSubmenu(3, submenu);
    // Setting the same submenu again must not cut its tie to the parent.
    menu->setItemSubmenu(3, submenu);
    // Starts at a value that neither answer uses, so 3 and 0 must both have been written by
    // getParent.
    uint32_t index = 9;
    EXPECT_EQ(submenu->getParent(index), menu.get());
    EXPECT_EQ(index, 3u);
    menu->removeAllItems();
    EXPECT_EQ(submenu->getParent(index), nullptr);
    EXPECT_EQ(index, 0u);
}

} // namespace
