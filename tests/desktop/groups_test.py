"""Groups under a real mouse and keyboard: their own scrollbars, the focus among their children, and the mouse."""
from harness import DesktopTest, reporting

# Ten buttons in a group that shows a hundred points of them, with a scrollbar along its right edge. The engine draws
# the scrollbar itself here, so that its arrows lie where this test expects them.
SCROLLING_GROUP = """
on setUp
   set the doubleClickInterval to 1
   set the lookAndFeel to "Windows 95"
   create group "G"
   repeat with i = 1 to 10
      create button "B" & i in group "G"
      set the rect of it to 20, 20 + 30 * (i - 1), 120, 44 + 30 * (i - 1)
   end repeat
   set the lockLocation of group "G" to true
   set the vScrollbar of group "G" to true
   set the rect of group "G" to 10,10,160,110
   -- As far as it scrolls: the buttons' height, less what shows.
   report "ready" && the formattedHeight of group "G" - the height of group "G"
end setUp
"""
SCROLLING = SCROLLING_GROUP + reporting("scrollbarDrag", "mouseDown", "mouseUp", by_target=True)

# The same group with its name above it, which covers the top of the content: the scroll counts that as hidden. What
# lies above the view together with the top of the first button stays the same, however the group got there.
LABELLED = SCROLLING_GROUP + """
on openStack
   send "label" to me in 0 milliseconds
end openStack

on label
   set the showName of group "G" to true
   set the vScroll of group "G" to 0
   report "label" && the vScroll of group "G" + the top of button "B1"
end label

on scrollbarDrag p
   report "hidden" && p + the top of button "B1"
end scrollbarDrag
"""


class Scrolling(DesktopTest):
    def test_the_arrows_the_track_and_the_thumb_of_a_group_scroll_it(self):
        application, window = self.open_script(SCROLLING)
        last = int(application.next_report().split()[1])
        # The press on the group's scrollbar is the group's: the card hears of no click.
        window.click(150, 102)
        application.expect("G scrollbarDrag 8")
        # Below the thumb: a page, the height of the view less a line.
        window.click(150, 80)
        application.expect("G scrollbarDrag 100")
        window.drag((150, 50), (150, 300))
        passed = application.expect_eventually(f"G scrollbarDrag {last}")
        assert all(report.startswith("G scrollbarDrag ") for report in passed), passed
        # A click on a button that the scrolling brought into view reaches that button.
        window.click(70, 100)
        application.expect("B10 mouseDown 1", "B10 mouseUp 1")

    def test_the_arrows_scroll_a_labelled_group_as_far_as_a_script_does(self):
        application, window = self.open_script(LABELLED)
        application.next_report()
        application.expect("hidden 26", "label 26")
        # Back in its corner, the first button is drawn there and nowhere else: below it the second one's face shows.
        window.expect_pixel(30, 49, window.pixel(30, 60))
        window.click(150, 102)
        application.expect("hidden 26")
        window.click(150, 15)
        application.expect("hidden 26")

    def test_an_arrow_keeps_a_group_scrolled_further_than_its_scrollbar_went(self):
        # Inside a border the view is smaller than the scrollbar, and a script scrolls as far as the view allows.
        application, window = self.open_script(SCROLLING + """
on openStack
   send "border" to me in 0 milliseconds
end openStack

on border
   set the showBorder of group "G" to true
   set the borderWidth of group "G" to 4
   set the vScroll of group "G" to 1000
end border
""")
        # The border adds twice its width to the content, and takes it twice from the view.
        end = int(application.next_report().split()[1]) + 16
        application.expect(f"G scrollbarDrag {end}")
        # The arrow down goes no further, so a page up, the scrollbar's length less a line, is the first to scroll.
        window.click(150, 102)
        window.click(150, 30)
        application.expect(f"G scrollbarDrag {end - 92}")

    def test_the_wheel_over_a_scrolling_group_scrolls_it(self):
        application, window = self.open_script(SCROLLING)
        application.next_report()
        # The button under the pointer leaves the turn to the group around it: down, then back up to the top.
        window.click(70, 60, button=5)
        step = int(application.next_report().removeprefix("G scrollbarDrag "))
        assert step > 0, step
        window.click(70, 60, button=4)
        application.expect("G scrollbarDrag 0")


# A group that a script grabs moves with the pointer; the release goes to the button that was pressed.
GRABBING = """
on setUp
   set the doubleClickInterval to 1
   create group "G"
   create button "Handle" in group "G"
   set the rect of it to 20,20,120,44
   set the script of group "G" to "on mouseDown" & return & "grab me" & return & "end mouseDown"
end setUp

on mouseUp b
   report the short name of the target && "mouseUp" && b && the topLeft of group "G"
end mouseUp

on mouseRelease b
   report the short name of the target && "mouseRelease" && b
end mouseRelease
"""


class Grabbing(DesktopTest):
    def test_a_grabbed_group_hands_the_release_to_the_pressed_child(self):
        application, window = self.open_script(GRABBING)
        window.drag_through((30, 30), (60, 60), (90, 90))
        application.expect("Handle mouseUp 1 76,76")


# Three buttons that take the focus in a tab group, one more after it, and a family of radio buttons in a group that
# keeps one of them hilited.
FOCUS = """
on setUp
   set the lookAndFeel to "Windows 95"
   set the doubleClickInterval to 1
   create group "Tabs"
   repeat with i = 1 to 3
      create button "T" & i in group "Tabs"
      set the rect of it to 10 + 60 * (i - 1), 10, 60 + 60 * (i - 1), 34
   end repeat
   set the tabGroupBehavior of group "Tabs" to true
   create button "After"
   set the rect of it to 10,50,60,74
   create group "Radios"
   repeat with i = 1 to 2
      create button "R" & i in group "Radios"
      set the style of it to "radioButton"
      set the rect of it to 10 + 60 * (i - 1), 100, 60 + 60 * (i - 1), 124
   end repeat
   create button "Check" in group "Radios"
   set the style of it to "checkBox"
   set the rect of it to 130,100,200,124
   set the hilite of button "Check" to true
   set the radioBehavior of group "Radios" to true
end setUp

on openStack
   send "ready" to me in 0 milliseconds
end openStack

on ready
   focus on button "T1"
   report "ready" && the short name of the focusedObject
end ready

on focusIn
   report "focus" && the short name of the target
end focusIn

on mouseUp
   report the short name of the target && the hilite of button "R1" && the hilite of button "R2" && \\
         the hilite of button "Check"
end mouseUp
"""


class Focus(DesktopTest):
    def test_the_arrows_keep_the_focus_in_a_tab_group_and_tab_leaves_it(self):
        application, window = self.open_script(FOCUS)
        application.expect("focus T1", "ready T1")
        self.desktop.key("Right", "Right", "Right", "Left", "Left")
        application.expect("focus T2", "focus T3", "focus T1", "focus T3", "focus T2")
        self.desktop.key("Tab")
        application.expect("focus After")

    def test_a_click_on_one_radio_button_of_a_group_unhilites_the_others_only(self):
        application, window = self.open_script(FOCUS)
        application.expect("focus T1", "ready T1")
        window.click(30, 112)
        application.expect("focus R1", "R1 true false true")
        window.click(90, 112)
        application.expect("focus R2", "R2 false true true")


# Under the pointer tool every control that the pointer is over hears of its moves: the group and its child.
POINTING = """
on setUp
   create group "G"
   create button "Inside" in group "G"
   set the rect of it to 20,20,120,44
   choose pointer tool
end setUp

on mouseMove x, y
   report the short name of the target && "at" && x & "," & y
end mouseMove
"""


class Pointing(DesktopTest):
    def test_the_pointer_tool_tells_a_group_and_its_child_of_a_move(self):
        application, window = self.open_script(POINTING)
        window.move_mouse(50, 30)
        reports = set(application.expect_eventually("Inside at 50,30"))
        self.assertIn("G at 50,30", reports)
