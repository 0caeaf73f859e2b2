"""Stacks shown as menus: by the popup, pulldown and option commands from a button's mouseDown, and as the menu that a
button names. What their buttons hear of clicks, drags and keys."""
from harness import DesktopTest, reporting, wait_for_value

# "Pops" is the menu: two buttons, one that leads to a submenu, and the handlers that report what they hear. "Probe"
# shows what a later click reaches.
SCRIPT = """
on setUp
   set the doubleClickInterval to 1
   create stack "Pops"
   set the rect of stack "Pops" to 0,0,120,100
   set the script of stack "Pops" to the script of this stack
   set the defaultStack to "Pops"
   create button "One"
   set the rect of it to 10,10,110,30
   set the mnemonic of it to 1
   create button "Two"
   set the rect of it to 10,40,110,60
   create button "Deep"
   set the style of it to "menu"
   set the menuMode of it to "cascade"
   set the autoArm of it to true
   set the text of it to "Red" & return & "Blue"
   set the rect of it to 10,70,110,90
   set the defaultStack to "Test"
   create button "Pop"
   set the rect of it to 10,10,90,30
   %s
   create button "Probe"
   set the rect of it to 150,150,230,170
end setUp

""" + reporting("mouseDown", "mouseUp", "mouseRelease", "menuPick", by_target=True)


def command(word):
    """Pop's own handler shows the menu, so Pop reports no mouseDown."""
    return (f'set the script of it to "on mouseDown" & return & "{word} stack " & quote & "Pops" & quote & return & '
            '"end mouseDown"')


NAMED = 'set the style of it to "menu"\n   set the menuMode of it to "popup"\n   set the menuName of it to "Pops"'

# How the menu is shown; what opening it by a click reports; then what a click on One, a click outside the menu, a
# drag from Pop onto Two and a release after dragging outside the menu report.
COMMAND = ([], ["One mouseDown 1", "One mouseUp 1"], [], ["Two mouseUp 1"], [])
FORMS = (
    ("popup", command("popup"), *COMMAND),
    ("pulldown", command("pulldown"), *COMMAND),
    ("option", command("option"), *COMMAND),
    # A button's menu hands the item's click to the button as a pick, and tells it of a release that picks nothing.
    ("menuName", NAMED, ["Pop mouseDown 1"], ["One mouseUp 1", "Pop menuPick One"], ["Pop mouseRelease 1"],
     ["Pop mouseDown 1", "Two mouseUp 1", "Pop menuPick Two"], ["Pop mouseDown 1", "Pop mouseRelease 1"]),
)


class StackMenus(DesktopTest):
    def open_menus(self, opener):
        application, window = self.open_script(SCRIPT % opener)
        return application, window

    def opening(self, application, action):
        """The window that the action opens."""
        return self.desktop.opening(application, action)

    def closing(self, application, window, action):
        action()
        wait_for_value(lambda: self.desktop.windows_of(application), {window.number})

    def open_by_click(self, application, window, opened):
        menu = self.opening(application, lambda: window.click(30, 20))
        application.expect(*opened)
        return menu

    def probe(self, application, window):
        """A click on Probe, whose reports come next: nothing else was said before them."""
        window.click(190, 160)
        application.expect("Probe mouseDown 1", "Probe mouseUp 1")

    def press_pop(self, application, window):
        """Presses Pop, and holds it until the menu has opened."""
        left, top, _, _ = window.rect()
        with self.desktop.windows_changing(application):
            self.desktop.xdotool("mousemove", left + 30, top + 20, "mousedown", 1)

    def drag_from_pop(self, application, window, to):
        """Presses Pop, holds while the menu opens, and releases at a point of the screen. The pauses keep the release
        longer after the opening than a menu takes one for the end of a click."""
        left, top, _, _ = window.rect()
        self.press_pop(application, window)
        self.desktop.xdotool("mousemove", left + 40, top + 40, "sleep", 0.2, "mousemove", *to, "sleep", 0.2, "mouseup",
                             1)

    def test_a_click_on_a_button_of_the_menu_is_its_click(self):
        for name, opener, opened, clicked, clicked_outside, _, _ in FORMS:
            with self.subTest(name):
                application, window = self.open_menus(opener)
                menu = self.open_by_click(application, window, opened)
                self.closing(application, window, lambda: menu.click(50, 20))
                application.expect(*clicked)
                # Once more, after a click elsewhere has closed the menu without reaching anything.
                menu = self.open_by_click(application, window, opened)
                self.closing(application, window, lambda: window.click(190, 160))
                application.expect(*clicked_outside)
                self.probe(application, window)
                menu = self.open_by_click(application, window, opened)
                self.closing(application, window, lambda: menu.click(50, 20))
                application.expect(*clicked)

    def test_a_release_on_a_button_that_the_drag_reached_is_its_click(self):
        for name, opener, opened, _, _, dragged, outside in FORMS:
            with self.subTest(name):
                application, window = self.open_menus(opener)
                # Where the menu lies: it opens at the same place each time.
                menu = self.open_by_click(application, window, opened)
                menu_left, menu_top, _, _ = menu.rect()
                self.closing(application, window, lambda: self.desktop.key("Escape"))
                self.closing(application, window, lambda: self.drag_from_pop(application, window,
                                                                             (menu_left + 50, menu_top + 50)))
                application.expect(*dragged)
                left, top, _, _ = window.rect()
                self.closing(application, window,
                             lambda: self.drag_from_pop(application, window, (left + 240, top + 240)))
                application.expect(*outside)
                self.probe(application, window)

    def test_the_button_that_shows_the_menu_is_not_left_lit_once_it_closes(self):
        application, window = self.open_menus(command("popup"))
        unlit = window.pixel(15, 20)
        self.open_by_click(application, window, [])
        self.closing(application, window, lambda: self.desktop.key("Escape"))
        window.expect_pixel(15, 20, unlit)
        menu = self.open_by_click(application, window, [])
        self.closing(application, window, lambda: menu.click(50, 20))
        application.expect("One mouseDown 1", "One mouseUp 1")
        window.expect_pixel(15, 20, unlit)

    def test_keys_pick_by_mnemonic_or_end_the_menu_as_a_click(self):
        application, window = self.open_menus(command("popup"))
        self.open_by_click(application, window, [])
        self.closing(application, window, lambda: self.desktop.key("Return"))
        application.expect("Pop mouseUp 1")
        self.open_by_click(application, window, [])
        self.closing(application, window, lambda: self.desktop.key("o"))
        application.expect("One mouseUp 1", "Pop mouseUp 1")
        self.open_by_click(application, window, [])
        self.closing(application, window, lambda: self.desktop.key("Escape"))
        self.probe(application, window)

    def test_a_button_that_leads_to_a_submenu_opens_it_as_the_pointer_comes_and_closes_it_as_it_goes(self):
        # The item presses itself as the pointer comes; its pick is its own, as it has a menu text of its own.
        for name, opener, opened, clicked, _, _, _ in (FORMS[0], FORMS[-1]):
            with self.subTest(name):
                application, window = self.open_menus(opener)
                menu = self.open_by_click(application, window, opened)
                menu_left, menu_top, _, _ = menu.rect()
                submenu = self.opening(application, lambda: menu.move_mouse(50, 80))
                application.expect("Deep mouseDown 1")
                sub_left, sub_top, _, _ = submenu.rect()
                self.closing(application, window, lambda: submenu.click(20, 30))
                application.expect("Deep menuPick Blue")
                # By a drag from Pop, through the item once its submenu has opened, to the first line of the submenu.
                self.press_pop(application, window)
                with self.desktop.windows_changing(application):
                    self.desktop.xdotool("mousemove", menu_left + 50, menu_top + 80)
                self.closing(application, window, lambda: self.desktop.xdotool(
                    "mousemove", menu_left + 100, menu_top + 80, "sleep", 0.2, "mousemove", sub_left + 20, sub_top + 10,
                    "sleep", 0.2, "mouseup", 1))
                application.expect(*opened, "Deep mouseDown 1", "Deep menuPick Red")
                self.probe(application, window)
                # The pointer that goes on to another button of the menu closes the submenu, and the click is that
                # button's.
                menu = self.open_by_click(application, window, opened)
                self.opening(application, lambda: menu.move_mouse(50, 80))
                application.expect("Deep mouseDown 1")
                with self.desktop.windows_changing(application):
                    menu.move_mouse(50, 60)
                    menu.move_mouse(50, 20)
                self.closing(application, window, lambda: menu.click(50, 20))
                application.expect(*clicked)
