"""Groups under a real mouse and keyboard: their own scrollbars, the focus among their children, and the mouse."""
from harness import DesktopTest

# Ten buttons in a group that shows a hundred points of them, with a scrollbar along its right edge. The engine draws
# the scrollbar itself here, so that its arrows lie where this test expects them.
SCROLLING = """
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

on scrollbarDrag p
   report the short name of the target && "scrolled" && p
end scrollbarDrag

on mouseDown b
   report the short name of the target && "mouseDown" && b
end mouseDown

on mouseUp b
   report the short name of the target && "mouseUp" && b
end mouseUp
"""


class Scrolling(DesktopTest):
    def test_the_arrows_the_track_and_the_thumb_of_a_group_scroll_it(self):
        application, window = self.open_script(SCROLLING)
        last = int(application.next_report().split()[1])
        # The press on the group's scrollbar is the group's: the card hears of no click.
        window.click(150, 102)
        application.expect("G scrolled 8")
        # Below the thumb: a page, the height of the view less a line.
        window.click(150, 80)
        application.expect("G scrolled 100")
        window.drag((150, 50), (150, 300))
        passed = application.expect_eventually(f"G scrolled {last}")
        assert all(report.startswith("G scrolled ") for report in passed), passed
        # A click on a button that the scrolling brought into view reaches that button.
        window.click(70, 100)
        application.expect("B10 mouseDown 1", "B10 mouseUp 1")
