"""Buttons and their menus under a real mouse and keyboard."""
import time

from harness import DesktopTest, wait_for_value

# A second press soon after a first is a double click, which opens no menu: here none counts as one.
BUTTONS = """
on setUp
   set the doubleClickInterval to 1
   create button "Push"
   set the rect of it to 10,10,110,34
   create button "Check"
   set the style of it to "checkbox"
   set the rect of it to 10,50,160,70
   create button "File"
   set the style of it to "menu"
   set the menuMode of it to "pulldown"
   set the text of it to "New" & return & "More" & return & tab & "Deep" & return & "Quit/^Q"
   set the rect of it to 200,10,280,30
   report "item" && the effective textHeight of it
   create button "Size"
   set the style of it to "menu"
   set the menuMode of it to "option"
   set the text of it to "Small" & return & "Medium" & return & "Large"
   set the rect of it to 200,60,320,82
   create button "Pop"
   set the rect of it to 10,90,110,114
   set the script of it to "on mouseDown" & return & "popup button " & quote & "Size" & quote & return & \
         "report the menuMode of button " & quote & "Size" & quote & return & "end mouseDown"
end setUp

on mouseUp b
   report the short name of the target && "mouseUp" && b && the hilite of the target
end mouseUp

on mouseRelease b
   report the short name of the target && "mouseRelease" && b
end mouseRelease

on menuPick p, q
   if the paramCount is 1 then report "menuPick" && p
   else report "menuPick" && p && q && the label of the target
end menuPick
"""


class Buttons(DesktopTest):
    def open_buttons(self):
        application, window = self.open_script(BUTTONS)
        item_height = int(application.next_report().split()[1]) + 4
        return application, window, item_height

    def test_clicks_work_push_buttons_and_check_boxes(self):
        application, window, _ = self.open_buttons()
        window.click(40, 20)
        application.expect("Push mouseUp 1 false")
        window.drag((40, 20), (200, 120))
        application.expect("Push mouseRelease 1")
        window.click(20, 60)
        application.expect("Check mouseUp 1 true")
        window.click(20, 60)
        application.expect("Check mouseUp 1 false")

    def test_a_pulldown_picks_the_item_under_the_release(self):
        application, window, item = self.open_buttons()
        # The menu opens below the button; its items start 2 points down.
        window.drag_holding(application, (220, 20), (220, 30 + 2 + 2 * item + item // 2))
        application.expect("menuPick Quit")
        # More holds a submenu: a release there picks nothing, and leaves the menus open until Escape.
        window.drag_holding(application, (220, 20), (220, 30 + 2 + item + item // 2))
        self.desktop.key("Escape")
        wait_for_value(lambda: self.desktop.windows_of(application), {window.number})
        window.drag_holding(application, (220, 20), (220, 30 + 2 + 2 * item + item // 2))
        application.expect("menuPick Quit")

    def test_an_option_menu_opens_with_a_click_and_picks_with_another(self):
        application, window, item = self.open_buttons()
        # The chosen line opens over the button, so the next one lies an item lower. A release within a quarter of a
        # second of the opening leaves the menu open.
        with self.desktop.windows_changing(application):
            window.click(230, 71)
        time.sleep(0.3)
        window.click(230, 71 + item)
        application.expect("menuPick Medium Small Medium")

    def test_a_popped_up_menu_ends_the_press_that_asked_for_it(self):
        application, window, item = self.open_buttons()
        # The press is over before the menu opens: its button hears the release at once, and the menu becomes a popup.
        with self.desktop.windows_changing(application):
            window.click(40, 100)
        application.expect("Pop mouseUp 1 false", "popup")
        time.sleep(0.3)
        window.click(60, 100 + 2 + item + item // 2)
        application.expect("menuPick Medium")

    def test_an_accelerator_picks_its_item(self):
        application, _, _ = self.open_buttons()
        self.desktop.key("ctrl+q")
        application.expect("menuPick Quit")


FAMILY = """
on setUp
   -- A click gives the focus to a button only outside the Macintosh look.
   set the lookAndFeel to "Windows 95"
   set the doubleClickInterval to 1
   repeat with i = 1 to 3
      create button "R" & i
      set the style of it to "radiobutton"
      set the family of it to 3
      set the rect of it to 10, 40 * i - 30, 110, 40 * i - 6
   end repeat
   set the family of button "R3" to 0
end setUp

on mouseUp b
   report the short name of the target && the hilite of button "R1" && the hilite of button "R2" && \
         the hilite of button "R3"
end mouseUp
"""


class Families(DesktopTest):
    def test_a_click_leaves_one_member_of_a_family_hilited(self):
        application, window = self.open_script(FAMILY)
        window.click(40, 20)
        application.expect("R1 true false false")
        window.click(40, 100)
        application.expect("R3 true false true")
        window.click(40, 60)
        application.expect("R2 false true true")
        # The space bar works the focused button as a click does.
        self.desktop.key("space")
        application.expect("R2 false true true")


COMBO = """
on setUp
   set the lookAndFeel to "Windows 95"
   set the doubleClickInterval to 1
   create button "Combo"
   set the style of it to "menu"
   set the menuMode of it to "combobox"
   set the text of it to "1" & return & "2" & return & "3" & return & "4" & return & "5" & return & "6"
   set the menuLines of it to 4
   set the rect of it to 10,10,130,32
   report "line" && the effective textHeight of it
end setUp

on menuPick p, q
   report "menuPick" && p && q && the label of the target
end menuPick
"""


class ComboBoxes(DesktopTest):
    def test_a_combo_box_list_is_worked_by_the_mouse_and_the_keys(self):
        application, window = self.open_script(COMBO)
        line = int(application.next_report().split()[1])
        # A click on the arrow opens the list below the box, and leaves it open; its lines start below a margin.
        with self.desktop.windows_changing(application):
            window.click(120, 21)
        time.sleep(0.3)
        window.click(40, 32 + 1 + 6 + 2 * line + line // 2)
        application.expect("menuPick 3 1 3")
        with self.desktop.windows_changing(application):
            window.click(120, 21)
        self.desktop.key("Down")
        self.desktop.key("Down")
        self.desktop.key("Return")
        application.expect("menuPick 2 3 2")
        # Escape closes the list and picks nothing, so the next pick still starts from the line last chosen.
        with self.desktop.windows_changing(application):
            window.click(120, 21)
        with self.desktop.windows_changing(application):
            self.desktop.key("Escape")
        with self.desktop.windows_changing(application):
            window.click(120, 21)
        self.desktop.key("Down")
        self.desktop.key("Return")
        application.expect("menuPick 1 2 1")
