"""Fields under a real keyboard and mouse: typing, dead keys, selecting, scrolling and undo."""
import os

from harness import DesktopTest, wait_for

# What is typed shows in the first line, which the field reports when the focus leaves it. F5 puts the caret before
# the first character.
FIELD = """
on setUp
   create field "Notes"
   set the rect of it to 10,10,310,110
   set the vScrollbar of it to true
   put "alpha beta gamma" & return & "second line" into field "Notes"
   repeat with tLine = 3 to 30
      put return & "line" && tLine after field "Notes"
   end repeat
   create field "Other"
   set the rect of it to 10,130,310,160
   report "ready"
end setUp

on rawKeyDown pCode
   if pCode is not 65474 then pass rawKeyDown
   select before text of field "Notes"
end rawKeyDown

on openField
   report "openField" && the short name of the target
end openField

on closeField
   put line 1 of the text of the target into tLine
   report "closeField" && codepointToNum(char 1 of tLine) && char 2 to -1 of tLine
end closeField

on scrollbarDrag
   report "scrolled"
end scrollbarDrag
"""


class Fields(DesktopTest):
    def open_field(self):
        application, window = self.open_script(FIELD)
        application.expect("ready")
        self.desktop.key("F5")
        application.expect_eventually("openField Notes")
        return application, window

    def test_typing_dead_keys_and_undo(self):
        application, _ = self.open_field()
        self.desktop.key("X", "y", "BackSpace", "z", "space", "Tab")
        application.expect_eventually("closeField 88 z alpha beta gamma")
        self.desktop.key("F5")
        application.expect_eventually("openField Notes")
        self.desktop.key("q")
        with self.desktop.holding("ctrl"):
            self.desktop.key("z")
        self.desktop.key("dead_acute", "e", "Tab")
        application.expect_eventually("closeField 233 Xz alpha beta gamma")

    def test_selecting_by_keys_and_mouse(self):
        application, window = self.open_field()
        with self.desktop.holding("shift"):
            self.desktop.key("Right", "Right")
        self.desktop.key("Q", "Tab")
        application.expect_eventually("closeField 81 pha beta gamma")
        window.drag((20, 20), (300, 20))
        self.desktop.key("W", "Tab")
        application.expect_eventually("closeField 87 ")

    def test_scrolling_by_wheel(self):
        application, window = self.open_field()
        window.move_mouse(100, 60)
        window.click(100, 60, button=5)
        application.expect_eventually("scrolled")
        if os.environ.get("NORVANE_SAVE_PICTURES"):
            window.save_picture(os.path.join(os.environ["NORVANE_SAVE_PICTURES"], "fields.png"))


# The name of the pointer's shape, as the X server has it.
CURSOR_NAME = """
import ctypes
x11, fixes = ctypes.CDLL("libX11.so.6"), ctypes.CDLL("libXfixes.so.3")
class Image(ctypes.Structure):
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short), ("width", ctypes.c_ushort), ("height", ctypes.c_ushort),
                ("xhot", ctypes.c_ushort), ("yhot", ctypes.c_ushort), ("serial", ctypes.c_ulong),
                ("pixels", ctypes.c_void_p), ("atom", ctypes.c_ulong), ("name", ctypes.c_char_p)]
x11.XOpenDisplay.restype = ctypes.c_void_p
fixes.XFixesGetCursorImage.restype = ctypes.POINTER(Image)
fixes.XFixesGetCursorImage.argtypes = [ctypes.c_void_p]
print(fixes.XFixesGetCursorImage(x11.XOpenDisplay(None)).contents.name.decode())
"""

POINTER = """
on setUp
   create field "Notes"
   set the rect of it to 10,10,310,110
   put "alpha beta gamma" into field "Notes"
   report "ready"
end setUp

on selectionChanged
   report "selected" && the selectedText
end selectionChanged
"""


class PointerShape(DesktopTest):
    def shape_at(self, window, x, y, fits, what):
        """The name of the pointer's shape once the pointer is at x, y and the shape fits; the window may take a
        while to change it."""
        window.move_mouse(x, y)

        def fitting():
            name = self.desktop.run("python3", "-c", CURSOR_NAME).decode().strip()
            return name if name and fits(name) else None

        return wait_for(fitting, what)

    def test_the_ibeam_shows_over_text_and_the_arrow_over_the_selection(self):
        application, window = self.open_script(POINTER)
        application.expect("ready")
        self.shape_at(window, 200, 60, lambda name: name == "text", "the text shape over the text")
        outside = self.shape_at(window, 200, 150, lambda name: name != "text", "another shape below the field")
        window.click(30, 20, count=2)
        application.expect_eventually("selected alpha")
        self.shape_at(window, 32, 20, lambda name: name == outside, f"the {outside} shape over the selection")
        self.shape_at(window, 200, 60, lambda name: name == "text", "the text shape over the text again")


# The entry of a combo box is a field that its box holds, and a click in it takes the keyboard there.
COMBO = """
on setUp
   create button "Combo"
   set the style of it to "menu"
   set the menuMode of it to "comboBox"
   set the text of it to "one" & return & "two"
   set the rect of it to 10,10,160,32
   set the label of it to "ab"
   create field "Other"
   set the rect of it to 10,50,160,80
   report "ready"
end setUp

on closeField
   report "closeField" && the label of button "Combo"
end closeField
"""


class ComboBoxEntry(DesktopTest):
    def test_a_click_in_the_entry_of_a_combo_box_takes_typing(self):
        application, window = self.open_script(COMBO)
        application.expect("ready")
        window.click(100, 60)
        window.click(100, 21)
        self.desktop.key("x", "y", "Tab")
        application.expect_eventually("closeField abxy")


# A list whose presses toggle its lines; the clicks are far enough apart not to make a double click.
TOGGLES = """
on setUp
   set the doubleClickInterval to 1
   create field "List"
   set the rect of it to 10,10,160,80
   set the listBehavior of it to true
   set the toggleHilites of it to true
   set the multipleHilites of it to true
   put "one" & return & "two" & return & "three" into field "List"
   report "ready" && the effective textHeight of field "List"
end setUp

on selectionChanged
   report "hilited" && the hilitedLines of field "List"
end selectionChanged
"""


class ToggledList(DesktopTest):
    def test_presses_toggle_lines_and_keep_the_others(self):
        application, window = self.open_script(TOGGLES)
        line = int(application.next_report().split()[1])
        first, third = 10 + line // 2 + 2, 10 + 2 * line + line // 2 + 2
        window.click(60, first)
        application.expect_eventually("hilited 1")
        window.click(60, third)
        application.expect_eventually("hilited 1,3")
        window.click(60, first)
        application.expect_eventually("hilited 3")


# With the pointer tool a press on a field selects it and a drag moves it, its text untouched.
EDITING = """
on setUp
   set the grid to false
   create field "Notes"
   set the rect of it to 10,10,110,60
   put "hello" into field "Notes"
   choose pointer tool
   report "ready"
end setUp

on mouseUp
   report the rect of field "Notes" && the selected of field "Notes" && the text of field "Notes"
end mouseUp
"""


class EditMode(DesktopTest):
    def test_the_pointer_tool_moves_a_field(self):
        application, window = self.open_script(EDITING)
        application.expect("ready")
        window.drag((50, 30), (80, 60))
        application.expect_eventually("40,40,140,90 true hello")


# A locked field: a link of two runs of different colours, and a plain second line. The field tells where its words
# are before it says it is ready.
LINKS = """
on setUp
   create field "Links"
   set the rect of it to 10,10,310,110
   set the lockText of it to true
   put "go to the shop now" & return & "plain words" into field "Links"
   set the textStyle of word 3 to 4 of field "Links" to "link"
   set the linkText of word 3 to 4 of field "Links" to "dest"
   set the textColor of word 4 of field "Links" to "255,0,0"
   set the textStyle of word 1 of field "Links" to "link"
   send "tellPlaces" to me in 0 seconds
end setUp

-- Once the window is open and the text laid out.
on tellPlaces
   report "at" && the formattedRect of word 3 of field "Links"
   report "at" && the formattedRect of char 3 of word 2 of line 2 of field "Links"
   report "at" && the formattedRect of word 1 of field "Links"
   report "ready"
end tellPlaces

-- The second link click is passed on.
on linkClicked pLink
   global gClicks
   add 1 to gClicks
   report "linkClicked" && pLink && the clickChunk && "|" && the clickText
   if gClicks is 2 then pass linkClicked
end linkClicked

on mouseUp pButton
   report "mouseUp" && pButton && the clickChunk && "|" && the clickText && "|" && the clickLine && "|" && \\
         the clickChar && "|" && the clickCharChunk
end mouseUp

on mouseRelease pButton
   report "mouseRelease" && pButton
end mouseRelease
"""


class LockedFieldLinks(DesktopTest):
    def test_a_click_on_a_link_sends_its_link_text_and_the_click_tells_where(self):
        application, window = self.open_script(LINKS)
        places = []
        for _ in range(3):
            report = application.next_report()
            left, top, right, bottom = (int(value) for value in report.split()[1].split(","))
            places.append(((left + right) // 2, (top + bottom) // 2))
        application.expect("ready")
        (link_x, link_y), (letter_x, letter_y), (bare_x, bare_y) = places
        window.click(link_x, link_y)
        application.expect("linkClicked dest char 7 to 14 of field 1 | the shop")
        window.click(letter_x, letter_y)
        application.expect("mouseUp 1 char 26 to 30 of field 1 | words | line 2 of field 1 | r | "
                           "char 28 to 28 of field 1")
        # A link that the handler passes on gets its "mouseUp" as well.
        window.click(link_x, link_y)
        application.expect("linkClicked dest char 7 to 14 of field 1 | the shop",
                           "mouseUp 1 char 7 to 14 of field 1 | the shop | line 1 of field 1 | h | "
                           "char 8 to 8 of field 1")
        # A link without link text is known by its text.
        window.click(bare_x, bare_y)
        application.expect("linkClicked go char 1 to 2 of field 1 | go")
        # Below the last line there is no word, character or line under the press.
        window.click(letter_x, 100)
        application.expect("mouseUp 1  |  |  |  | ")
        # A press on a link released elsewhere is no link click; one that comes back to the link before the release is.
        window.drag((link_x, link_y), (link_x, 200))
        application.expect("mouseRelease 1")
        window.click(letter_x, letter_y)
        application.expect("mouseUp 1 char 26 to 30 of field 1 | words | line 2 of field 1 | r | "
                           "char 28 to 28 of field 1")
        window.drag_through((link_x, link_y), (link_x, 200), (link_x + 1, link_y))
        application.expect("linkClicked dest char 7 to 14 of field 1 | the shop")


# Which presses and releases of the browse tool a field tells its script about.
PRESSES = """
on setUp
   create field "Editable"
   set the rect of it to 10,10,200,40
   put "text" into the last field
   create field "Fixed"
   set the rect of it to 10,50,200,80
   set the traversalOn of it to false
   put "text" into the last field
   create field "Locked"
   set the rect of it to 10,90,200,120
   set the lockText of it to true
   put "text" into the last field
   create field "List"
   set the rect of it to 10,130,200,230
   set the listBehavior of it to true
   set the lockText of it to true
   put "one" & return & "two" into field "List"
   send "hiliteLine" to me in 0 seconds
end setUp

-- A field hilites lines only once it is open.
on hiliteLine
   set the hilitedLines of field "List" to 2
   report "ready"
end hiliteLine

on mouseDown pButton
   report "mouseDown" && the short name of the target && pButton
end mouseDown

on mouseUp pButton
   report "mouseUp" && the short name of the target && pButton
end mouseUp

on mouseRelease pButton
   report "mouseRelease" && the short name of the target && pButton && the hilitedLines of field "List"
end mouseRelease
"""


class FieldPresses(DesktopTest):
    def test_only_fields_that_take_no_typing_report_presses(self):
        application, window = self.open_script(PRESSES)
        application.expect("ready")
        # The field that takes typing reports neither; the one without traversal only the press.
        window.click(100, 25)
        window.click(100, 65)
        window.click(100, 105)
        application.expect("mouseDown Fixed 1", "mouseDown Locked 1", "mouseUp Locked 1")
        # Below the lines of a list the hilite stays, and the release is not a "mouseUp".
        window.click(100, 200)
        application.expect("mouseDown List 1", "mouseRelease List 1 2")
        window.click(100, 136)
        application.expect("mouseDown List 1", "mouseUp List 1")


# A long field above another one that takes the focus when the window opens. Its lines are 16 pixels high, the first
# one's top at y 14 while the field is not scrolled. The script may scroll it before it has had the focus.
SCROLLED = """
on setUp
   set the doubleClickInterval to 1
   create field "Other"
   set the rect of it to 10,230,310,260
   create field "Notes"
   set the rect of it to 10,10,310,210
   set the vScrollbar of it to true
   set the textHeight of it to 16
   repeat with tLine = 1 to 300
      put "line" && tLine & return after tText
   end repeat
   put char 1 to -2 of tText into field "Notes"
   send "scrollNotes" to me in 0 seconds
end setUp

-- Once the window is open: a closed field keeps no scroll.
on scrollNotes
   set the vScroll of field "Notes" to %d
   report "ready"
end scrollNotes

on scrollbarDrag pOffset
   report "scrolled" && pOffset
end scrollbarDrag

on selectionChanged
   report "selected" && the vScroll of field "Notes"
end selectionChanged

on closeField
   report "closeField" && lineOffset("X", field "Notes") && the vScroll of field "Notes"
end closeField
"""


def line_at(y, scroll):
    """The line of the field that a click at y meets."""
    return (y - 14 + scroll) // 16 + 1


class ClicksAfterScrolling(DesktopTest):
    def click_and_type(self, application, window, y, scroll):
        """A click at y, while the field is scrolled by that much, puts what is typed into the line under it."""
        window.click(100, y)
        application.expect_eventually(f"selected {scroll}")
        self.desktop.key("X", "Tab")
        application.expect_eventually(f"closeField {line_at(y, scroll)} {scroll}")

    def test_a_click_after_the_wheel_keeps_the_scroll(self):
        application, window = self.open_script(SCROLLED % 0)
        application.expect_eventually("ready")
        # The field has had the focus with its caret in line 11, and given it up.
        window.click(100, 14 + 10 * 16 + 8)
        application.expect_eventually("selected 0")
        self.desktop.key("Tab")
        window.move_mouse(100, 100)
        scroll = 0
        while scroll < 600:
            window.click(100, 100, button=5)
            # Once by scrolling, and once more for the wheel.
            while not (report := application.next_report() or "").startswith("scrolled "):
                assert report, "no scroll after the wheel"
            scroll = int(report.split()[1])
            application.expect(report)
        self.click_and_type(application, window, 100, scroll)

    def test_a_click_keeps_the_scroll_that_a_script_set(self):
        application, window = self.open_script(SCROLLED % 160)
        application.expect_eventually("ready")
        self.click_and_type(application, window, 100, 160)
