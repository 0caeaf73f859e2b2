"""How buttons look: the colours of labels on their faces, where labels sit, and marks that must go or stay."""
from harness import DesktopTest, Window, wait_for

BUTTONS = """
on setUp
   create button "Hilited"
   set the hilite of it to true
   set the rect of it to 10,10,130,34
   create button "Plain"
   set the rect of it to 10,40,130,64
   create button "Oval"
   set the style of it to "oval"
   set the hilite of it to true
   set the rect of it to 10,70,170,94
end setUp
"""

# Without a theme the tabs start 2 points in, each label 8 points into its tab, each tab 12 points wider than its label.
TABS = """
on setUp
   set the lookAndFeel to "Motif"
   create button "Tabs"
   set the style of it to "menu"
   set the menuMode of it to "tabbed"
   set the text of it to "General" & return & "(More"
   set the rect of it to 10,10,250,90
   report measureText("General", button "Tabs") && measureText("More", button "Tabs") && \
         the effective textHeight of button "Tabs"
end setUp
"""

# Under Motif a push button takes the focus, and a field that would take it would clear the selection anyway.
COMBO = """
on setUp
   set the lookAndFeel to "Motif"
   create button "Combo"
   set the style of it to "menu"
   set the menuMode of it to "combobox"
   set the text of it to "Alpha" & return & "Beta"
   set the rect of it to 10,10,170,32
   create button "Next"
   set the rect of it to 10,50,130,74
end setUp

on openField
   select text of button "Combo"
   report "chosen" && the selectedText
end openField

on focusIn
   report "focus" && the short name of the target
end focusIn
"""


# A second press soon after a first is a double click, which opens no menu: here none counts as one.
SHADOWED_MENU = """
on setUp
   set the doubleClickInterval to 1
   create button "Menu"
   set the style of it to "menu"
   set the menuMode of it to "pulldown"
   set the text of it to "New" & return & "Open" & return & "Quit"
   set the rect of it to 10,10,90,30
end setUp

on menuPick p
   report "menuPick" && p
end menuPick

on mouseRelease b
   report "mouseRelease" && b && the mouseStack
end mouseRelease
"""


def brightness(pixel):
    return max(pixel >> 16, (pixel >> 8) & 0xFF, pixel & 0xFF)


def region(window, x, y, width, height):
    """The pixels of a part of the window, row by row, as 0xRRGGBB."""
    left, top, _, _ = window.rect()
    crop = ("-crop", f"{width}x{height}+{left + x}+{top + y}")
    data = window.desktop.run("import", "-silent", "-window", "root", *crop, "-depth", 8, "rgb:-")
    pixels = [int.from_bytes(data[i:i + 3]) for i in range(0, len(data), 3)]
    return [pixels[row * width:(row + 1) * width] for row in range(height)]


def columns_where(rows, test):
    return sorted({x for row in rows for x, pixel in enumerate(row) if test(pixel)})


class ButtonLook(DesktopTest):
    def test_a_hilited_push_button_shows_its_label_light_on_the_accent(self):
        _, window = self.open_script(BUTTONS)
        # Inside the face, clear of its rounded ends: the label is the only light there, and nothing is dark.
        def label_is_light():
            face = region(window, 20, 14, 100, 16)
            return columns_where(face, lambda p: brightness(p) > 0xE0) and not columns_where(
                face, lambda p: brightness(p) < 0x30)
        wait_for(label_is_light, "a light label on the hilited button")
        # A button that is not hilited keeps its dark label.
        wait_for(lambda: columns_where(region(window, 20, 44, 100, 16), lambda p: brightness(p) < 0x60),
                 "a dark label on the plain button")

    def test_the_label_of_an_oval_button_is_centred_inside_the_oval(self):
        _, window = self.open_script(BUTTONS)
        # The outline lies at the ends of the row, so only the middle of the oval is read.
        def centred():
            ink = columns_where(region(window, 40, 76, 100, 12), lambda p: brightness(p) < 0x60)
            return ink and abs((ink[0] + ink[-1]) / 2 + 40 - 90) <= 3
        wait_for(centred, "the oval's label about its middle, x 90")

    def test_a_disabled_tab_is_greyed_under_motif(self):
        application, window = self.open_script(TABS)
        first, second, height = (int(float(word)) for word in application.next_report().split())
        text = region(window, 10 + 2 + first + 12 + 8, 12, second, height)
        # Grey, as the label of a disabled button is, rather than black.
        wait_for(lambda: min(brightness(p) for row in text for p in row) > 0x50, "a grey label on the disabled tab")


class ComboLook(DesktopTest):
    def test_a_combo_box_stops_showing_its_text_chosen_when_the_focus_leaves(self):
        # The window gives the combo box the focus as it opens, and the script then chooses its text.
        application, window = self.open_script(COMBO)
        application.expect("chosen Alpha")
        # The selection's light blue.
        accent = lambda p: (p & 0xFF) > 0xE0 and 0x90 < (p >> 16) < 0xD0
        wait_for(lambda: columns_where(region(window, 14, 14, 100, 14), accent), "the combo's text shown chosen")
        # The other button takes no focus in this look, so the focus goes on to the card.
        self.desktop.key("Tab")
        application.expect("focus Next")
        wait_for(lambda: not columns_where(region(window, 14, 14, 100, 14), accent),
                 "the combo's text no longer shown chosen")


class MenuShadow(DesktopTest):
    """Without a compositor the shadow is painted over a copy of the screen; the window needs no alpha."""
    depth = 24

    def open_menu(self):
        """The application, its window and the menu that a click on its button leaves open."""
        application, window = self.open_script(SHADOWED_MENU)
        return application, window, self.desktop.opening(application, lambda: window.click(30, 20))

    def test_a_menu_casts_a_soft_shadow_that_fades_into_the_card(self):
        _, window, menu = self.open_menu()
        self.assertEqual(menu.depth(), self.depth)
        # The shadow lies outside the menu, which keeps its place: below the button, their left edges aligned.
        left, top, width, height = menu.rect()
        self.assertEqual((left - window.rect()[0], top - window.rect()[1]), (10, 30))
        card = brightness(window.pixel(200, 150))

        def fades():
            # Down from the menu's bottom edge, and out to the right of it, into the card's own colour.
            below = [brightness(row[0]) for row in region(menu, width // 2, height, 1, 30)]
            beside = region(menu, width, height // 2, 24, 1)[0]
            return (below[1] < card - 24 and below == sorted(below) and below[-1] == card and
                    brightness(beside[1]) < card - 8 and brightness(beside[-1]) == card)
        wait_for(fades, "a shadow below the menu and beside it, fading into the card")

    def test_a_click_on_the_shadow_is_a_click_outside_the_menu(self):
        application, _, menu = self.open_menu()
        _, _, width, height = menu.rect()
        # The card's window, not the menu, is under the pointer there; the menu closes and picks nothing.
        with self.desktop.windows_changing(application):
            menu.click(width // 2, height + 3)
        application.expect("mouseRelease 1 Test")


    def test_a_tooltip_that_goes_as_the_menu_opens_leaves_nothing_in_its_shadow(self):
        # Wide, so that it reaches out past the menu's right edge, over the shadow there.
        application, window = self.open_script(
            SHADOWED_MENU.replace("end setUp", f'   set the toolTip of it to "{"A tip that reaches far " * 3}"\nend setUp'))
        shown = self.desktop.windows_of(application)
        with self.desktop.windows_changing(application):
            window.move_mouse(30, 18)
            window.move_mouse(31, 19)
        tip = Window(self.desktop, min(self.desktop.windows_of(application) - shown))
        tip_left, tip_top, tip_width, tip_height = tip.rect()
        # The tip goes as the press opens the menu, and the card shows again where it lay.
        window.click(31, 19)
        opened = lambda: self.desktop.windows_of(application) - shown - {tip.number}
        menu = Window(self.desktop, min(wait_for(opened, "the menu")))
        left, top, width, height = menu.rect()
        # Where the tip lay beside the menu, in its shadow: the grey of the card, darkened, and none of the tip's yellow.
        across = range(max(left + width, tip_left), min(left + width + 12, tip_left + tip_width))
        down = range(max(top, tip_top), min(top + height, tip_top + tip_height))
        self.assertTrue(across and down, "the tip lay beside the menu")
        yellowish = lambda p: (p >> 16) - (p & 0xFF) > 0x10
        beside = lambda: region(menu, across.start - left, down.start - top, len(across), len(down))
        wait_for(lambda: not columns_where(beside(), yellowish), "the card's own pixels in the shadow where the tip was")


class ComposedMenuShadow(MenuShadow):
    """With a compositor the shadow lies in a transparent margin, through which the card shows."""
    composited = True
    depth = 32
