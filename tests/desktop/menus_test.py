"""The menu bar of a stack, made from the buttons of its menu-bar group."""
from harness import DesktopTest, wait_for

RED = 0xFF0000

MENUBAR = """
on setUp
   set the rect of this stack to 100,100,400,300
   create button "Colour"
   set the rect of it to 0,0,300,200
   set the opaque of it to true
   set the backColor of it to "red"
   create group "Bar"
   create button "File" in group "Bar"
   set the style of it to "menu"
   set the menuMode of it to "pulldown"
   set the text of it to "Open/O" & return & "-" & return & "More" & return & tab & "Deep" & return & "Quit"
   create button "Edit" in group "Bar"
   set the style of it to "menu"
   set the menuMode of it to "pulldown"
   set the text of it to "(Undo/Z" & return & "Copy/C"
   create button "Hidden" in group "Bar"
   set the style of it to "menu"
   set the visible of it to false
   set the text of it to "Nothing"
   set the rect of group "Bar" to 0,0,300,20
   set the menubar of this stack to "Bar"
end setUp

on openStack
   send "ready" to me in 0 milliseconds
end openStack

on ready
   report "ready" && the rect of this stack && the height of this card
end ready

on menuPick p
   report "menuPick" && the short name of the target && p && the menuHistory of the target
end menuPick
"""


class Menubar(DesktopTest):
    def open_menubar(self):
        application, window = self.open_script(MENUBAR)
        ready = application.next_report()
        return application, window, ready

    def bar_height(self, window):
        """Where the content begins: it is red from the top of the card."""
        _, _, _, height = wait_for(lambda: window.rect()[3] > 100 and window.rect(), "the window")
        return wait_for(lambda: next((y for y in range(height) if window.pixel(5, y) == RED), None), "the content")

    def open_menu(self, window, x, y, at):
        """Clicks there, and waits for the menu to cover the point."""
        window.click(x, y)
        wait_for(lambda: window.pixel(*at) != RED, "the menu")

    def test_the_bar_sits_above_the_content_which_keeps_the_rectangle_of_the_stack(self):
        application, window, ready = self.open_menubar()
        bar = self.bar_height(window)
        self.assertGreater(bar, 10)
        left, top, right, bottom = map(int, ready.split()[1].split(","))
        window_left, window_top, width, height = window.rect()
        self.assertEqual((window_left, window_top + bar, width, height - bar), (left, top, right - left, bottom - top))

    def test_choosing_an_item_sends_one_menu_pick(self):
        application, window, _ = self.open_menubar()
        bar = self.bar_height(window)
        self.open_menu(window, 15, bar // 2, (40, bar + 12))
        self.desktop.key("Down", "Return")
        application.expect("menuPick File Open 1")
        # Into the submenu: the keys skip the separator.
        self.open_menu(window, 15, bar // 2, (40, bar + 12))
        self.desktop.key("Down", "Down", "Right")
        wait_for(lambda: window.pixel(220, bar + 45) != RED, "the submenu")
        self.desktop.key("Return")
        application.expect("menuPick File More|Deep 3")

    def test_a_ctrl_key_equivalent_sends_one_menu_pick(self):
        application, window, _ = self.open_menubar()
        self.desktop.key("ctrl+o")
        self.desktop.key("ctrl+c")
        # Undo is disabled, so its key does nothing; the next pick shows that it did not pick.
        self.desktop.key("ctrl+z")
        self.desktop.key("ctrl+o")
        application.expect("menuPick File Open 1", "menuPick Edit Copy 1", "menuPick File Open 1")
