"""The menus of buttons worked by clicks and keys, rather than by pressing, dragging and releasing."""
import time

from harness import DesktopTest, wait_for_value

# A second press soon after a first is a double click, which opens no menu: here none counts as one.
PULLDOWN = """
on setUp
   set the doubleClickInterval to 1
   create button "Menu"
   set the style of it to "menu"
   set the menuMode of it to "pulldown"
   set the text of it to "New" & return & "File" & return & tab & "Open" & return & tab & "Close" & return & "Quit"
   set the rect of it to 10,10,90,30
   report "item" && the effective textHeight of it
   dispatch "setUpMore"
end setUp

on menuPick p
   report "menuPick" && p
end menuPick
"""

CLICKS = """
on mouseDown b
   report the short name of the target && "mouseDown" && b
end mouseDown

on mouseUp b
   report the short name of the target && "mouseUp" && b && the visited of the target
end mouseUp

on mouseRelease b
   report the short name of the target && "mouseRelease" && b
end mouseRelease
"""

# A button that pops up the same menu, at the pointer.
POPUP = """
on setUpMore
   create button "Go"
   set the rect of it to 100,10,180,30
   set the script of it to "on mouseDown" & return & "popup button " & quote & "Menu" & quote & return & "end mouseDown"
end setUpMore
"""


class Pulldowns(DesktopTest):
    def open_pulldown(self, script=""):
        application, window = self.open_script(PULLDOWN + script)
        item = int(application.next_report().split()[1]) + 4
        return application, window, item

    def open_by_click(self, application, window):
        """The first click on the button leaves its menu open, below the button."""
        with self.desktop.windows_changing(application):
            window.click(30, 20)

    def opening(self, application, action):
        """The window that the action opens."""
        return self.desktop.opening(application, action)

    @staticmethod
    def item_at(item, number):
        """The middle of an item of a menu, whose items start 2 points below its top."""
        return 2 + (number - 1) * item + item // 2

    def test_a_click_on_an_item_then_one_in_its_submenu_picks_from_the_submenu(self):
        application, window, item = self.open_pulldown()
        menu = self.opening(application, lambda: window.click(30, 20))
        # File leads to the submenu; a click on it leaves that open too.
        submenu = self.opening(application, lambda: menu.click(20, self.item_at(item, 2)))
        time.sleep(0.3)
        submenu.click(20, self.item_at(item, 2))
        application.expect("menuPick File|Close")

    def test_a_popped_up_menu_picks_from_a_submenu_by_clicks(self):
        application, window, item = self.open_pulldown(POPUP)
        menu = self.opening(application, lambda: window.click(120, 20))
        submenu = self.opening(application, lambda: menu.click(20, self.item_at(item, 2)))
        time.sleep(0.3)
        # The submenu's item lies about as far into its window as the pointer was into the menu's when it opened.
        submenu.click(20, self.item_at(item, 2))
        application.expect("menuPick File|Close")

    def test_the_pointer_resting_on_an_item_that_the_keys_lit_opens_its_submenu(self):
        application, window, item = self.open_pulldown()
        menu = self.opening(application, lambda: window.click(30, 20))
        # The keys light File, the item that leads to the submenu, and the pointer then comes to rest on it.
        self.desktop.key("Down")
        submenu = self.opening(application, lambda: menu.move_mouse(20, self.item_at(item, 2)))
        # On its way into the submenu, through the row of the item, the pointer keeps it open.
        menu.move_mouse(60, self.item_at(item, 2))
        submenu.click(20, self.item_at(item, 1))
        application.expect("menuPick File|Open")

    def test_the_keys_work_a_menu_that_a_click_left_open_from_its_first_item(self):
        application, window, item = self.open_pulldown()
        self.open_by_click(application, window)
        self.desktop.key("Return")
        application.expect("menuPick New")
        self.open_by_click(application, window)
        self.desktop.key("Down", "Down", "Return")
        application.expect("menuPick Quit")

    def test_a_second_click_on_the_button_closes_its_menu_as_a_click(self):
        application, window, _ = self.open_pulldown(CLICKS)
        self.open_by_click(application, window)
        application.expect("Menu mouseDown 1")
        with self.desktop.windows_changing(application):
            window.click(30, 20)
        application.expect("Menu mouseUp 1 true")
        # A click elsewhere in the window picks nothing, and closes the menu too.
        self.open_by_click(application, window)
        application.expect("Menu mouseDown 1")
        with self.desktop.windows_changing(application):
            window.click(200, 150)
        application.expect("Menu mouseRelease 1")


# The pick reaches a handler that passes it, so a mouseUp follows.
CHOICES = """
on setUp
   set the doubleClickInterval to 1
   set the lookAndFeel to "%s"
   create button "Size"
   set the style of it to "menu"
   set the menuMode of it to "%s"
   set the text of it to "Small" & return & "Medium" & return & "Large" & return & "Huge"
   set the rect of it to 20,60,140,82
end setUp

on openStack
   send "ready" to me in 0 milliseconds
end openStack

on ready
   focus on button "Size"
   report "ready" && the short name of the focusedObject
end ready

on menuPick p, q
   report "menuPick" && p && q
   pass menuPick
end menuPick

on mouseUp b
   report the short name of the target && "mouseUp" && b
end mouseUp
"""


class Choices(DesktopTest):
    def pick_by_keys(self, look, back_to_first):
        application, window = self.open_script(CHOICES % (look, "option"))
        application.expect("ready Size")
        # Wherever the pointer rests, over the menu or not, and whenever its window comes under the pointer, the keys
        # go from the same item.
        for x, y in ((70, 71), (70, 71 + 22), (250, 150)):
            window.move_mouse(x, y)
            self.pick(application, window, "Down", "Return")
            application.expect("menuPick Medium Small", "Size mouseUp 1")
            self.pick(application, window, *back_to_first)
            application.expect("menuPick Small Medium", "Size mouseUp 1")

    def pick(self, application, window, *keys):
        # Once the menu of the last pick has gone.
        wait_for_value(lambda: self.desktop.windows_of(application), {window.number})
        self.desktop.key("space", *keys)

    def test_the_keys_work_an_option_menu_of_buttons_from_its_first_item(self):
        self.pick_by_keys("Motif", ("Return",))

    def test_the_keys_work_an_option_list_from_its_chosen_line(self):
        self.pick_by_keys("Windows 95", ("Up", "Return"))

    def test_a_passed_pick_from_a_combo_box_ends_with_a_mouse_up(self):
        application, window = self.open_script(CHOICES % ("Windows 95", "combobox"))
        application.expect("ready Size")
        with self.desktop.windows_changing(application):
            window.click(130, 71)
        self.desktop.key("Down", "Down", "Return")
        application.expect("menuPick Medium Small", "Size mouseUp 1")
