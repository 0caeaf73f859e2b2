"""Scrollbars under a real mouse and keyboard."""
from harness import DesktopTest

# A falling range: the start, at the left, is the larger value. The engine draws the scrollbar itself here, so that
# the arrows lie where this test expects them.
SCROLLBAR = """
on setUp
   set the doubleClickInterval to 1
   set the lookAndFeel to "Windows 95"
   create scrollbar "Bar"
   set the rect of it to 10,10,210,30
   set the thumbSize of it to 10
   set the startValue of it to 200
   set the endValue of it to 100
   set the lineInc of it to 1
   set the pageInc of it to 10
   report "ready" && the thumbPos of it && the orientation of it
end setUp

on scrollbarLineInc p
   report "lineInc" && p
end scrollbarLineInc

on scrollbarLineDec p
   report "lineDec" && p
end scrollbarLineDec

on scrollbarPageInc p
   report "pageInc" && p
end scrollbarPageInc

on scrollbarPageDec p
   report "pageDec" && p
end scrollbarPageDec

on scrollbarBeginning p
   report "beginning" && p
end scrollbarBeginning

on scrollbarEnd p
   report "end" && p
end scrollbarEnd

on scrollbarDrag p
   report "drag" && p
end scrollbarDrag

on mouseUp b
   report "mouseUp" && b
end mouseUp

on mouseRelease b
   report "mouseRelease" && b
end mouseRelease
"""


# A field that a script has scrolled as far as it goes, with its scrollbar along its right edge.
FIELD_AT_END = """
on setUp
   set the lookAndFeel to "Windows 95"
   set the doubleClickInterval to 1
   create field "List"
   set the rect of it to 10,10,210,110
   set the textHeight of it to 16
   set the vScrollbar of it to true
   %s
   repeat with i = 1 to 50
      put i & return after tText
   end repeat
   set the text of it to tText
end setUp

on openStack
   send "toEnd" to me in 0 milliseconds
end openStack

on toEnd
   lock messages
   set the vScroll of field "List" to 100000
   unlock messages
   report "end" && the vScroll of field "List"
end toEnd

on scrollbarDrag p
   report "scrolled" && p
end scrollbarDrag
"""


class Scrollbars(DesktopTest):
    def open_scrollbar(self):
        application, window = self.open_script(SCROLLBAR)
        application.expect("ready 200 horizontal")
        return application, window

    def test_arrows_and_page_areas_step_the_thumb(self):
        application, window = self.open_scrollbar()
        window.click(205, 20)
        application.expect("lineInc 199", "mouseUp 1")
        window.click(15, 20)
        application.expect("lineDec 200", "mouseUp 1")
        # Past the thumb: a page less a line.
        window.click(150, 20)
        application.expect("pageInc 191", "mouseUp 1")
        # With Shift an arrow goes to the end of the range, and back to its start (not to 0).
        with self.desktop.holding("shift"):
            window.click(205, 20)
            application.expect("end 110", "mouseUp 1")
            window.click(15, 20)
            application.expect("beginning 200", "mouseUp 1")

    def test_keys_move_the_thumb_and_end_with_a_mouse_up(self):
        application, window = self.open_scrollbar()
        window.click(205, 20)  # The press gives the scrollbar the keyboard focus.
        application.expect("lineInc 199", "mouseUp 1")
        self.desktop.key("End")
        application.expect("end 110", "mouseUp 1")
        self.desktop.key("Prior")
        application.expect("pageDec 120", "mouseUp 1")
        self.desktop.key("Left")
        application.expect("lineDec 121", "mouseUp 1")
        self.desktop.key("Home")
        application.expect("beginning 200", "mouseUp 1")

    def test_the_thumb_follows_a_drag_and_stops_at_the_end(self):
        application, window = self.open_scrollbar()
        # At the start the thumb lies just right of the left arrow.
        window.drag((36, 20), (400, 20))
        passed = application.expect_eventually("drag 110")
        assert all(report.startswith("drag ") for report in passed), passed
        application.expect_eventually("mouseRelease 1")

    def test_the_middle_button_puts_the_thumb_under_the_mouse(self):
        application, window = self.open_scrollbar()
        # Halfway along the room between the arrows, less half a thumb: 205 - 100 * 81 / 162.
        window.click(110, 20, button=2)
        application.expect("drag 155", "mouseUp 2")

    def test_a_fields_scrollbar_scrolls_it(self):
        application, window = self.open_script("""
on setUp
   set the lookAndFeel to "Windows 95"
   create field "List"
   set the rect of it to 10,10,210,110
   set the vScrollbar of it to true
   repeat with i = 1 to 50
      put i & return after tText
   end repeat
   set the text of it to tText
   report "ready" && the vScroll of it
end setUp

on scrollbarDrag p
   report the short name of the target && "scrolled" && (the vScroll of the target > 0)
end scrollbarDrag
""")
        application.expect("ready 0")
        # The lower arrow of the scrollbar along the field's right edge.
        window.click(200, 100)
        application.expect("List scrolled true")

    def step_back_from_the_end(self, border):
        application, window = self.open_script(FIELD_AT_END % border)
        end = int(application.next_report().split()[1])
        # The arrow down goes no further, so the arrow up is the first to scroll, by a line.
        window.click(200, 102)
        window.click(200, 18)
        application.expect(f"scrolled {end - 16}")

    # Where a field has no border, or hides it, its text may scroll a little further, or less far, than its
    # scrollbar is long.
    def test_an_arrow_steps_a_line_back_from_the_end_of_a_field_without_a_border(self):
        self.step_back_from_the_end("set the borderWidth of it to 0")

    def test_an_arrow_steps_a_line_back_from_the_end_of_a_field_that_hides_its_border(self):
        self.step_back_from_the_end("set the showBorder of it to false")
