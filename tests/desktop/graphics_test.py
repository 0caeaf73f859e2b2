"""Graphics drawn point by point with the mouse, and their editors."""
from harness import DesktopTest

DRAWING = """
on setUp
   set the doubleClickInterval to %d
   set the grid to false
   set the style of the templateGraphic to "%s"
   choose graphic tool
   report "ready"
end setUp

on newGraphic
   report "new" && the style of the target && replaceText(the points of the target, return, ";")
end newGraphic

on mouseUp b
   report "mouseUp" && b
end mouseUp
"""

EDITING = """
on setUp
   create graphic "Shape"
   set the style of it to "polygon"
   set the points of it to "20,20" & return & "100,20" & return & "100,80" & return & "20,20"
   set the editMode of it to "polygon"
   report "ready"
end setUp

on mouseUp
   report "mouseUp" && replaceText(the points of graphic "Shape", return, ";")
end mouseUp
"""


class Graphics(DesktopTest):
    def draw(self, style, double_click_ms=1):
        application, window = self.open_script(DRAWING % (double_click_ms, style))
        application.expect("ready")
        return application, window

    def test_a_polygon_ends_with_a_press_on_its_first_point(self):
        application, window = self.draw("polygon")
        # Each press fixes the corner that followed the mouse and starts the next side.
        window.click(20, 20)
        window.click(100, 20)
        window.click(100, 80)
        window.click(20, 20)
        application.expect("new polygon 20,20;100,20;100,80;20,20", "mouseUp 1")

    def test_a_double_click_ends_a_polygon_where_it_was(self):
        application, window = self.draw("polygon", 500)
        window.drag((20, 20), (100, 20))  # A release fixes nothing.
        window.move_mouse(50, 50)
        window.click(100, 20)
        window.move_mouse(50, 50)
        window.click(60, 90, count=2)
        application.expect("new polygon 20,20;100,20;60,90")

    def test_a_line_and_a_curve_follow_one_drag(self):
        application, window = self.draw("line")
        window.drag((30, 150), (130, 170))
        application.expect("new line 30,150;130,170", "mouseUp 1")

        application, window = self.draw("curve")
        window.drag((30, 30), (90, 60))
        report = application.next_report().split()
        assert report[:2] == ["new", "curve"], report
        points = report[2].split(";")
        assert points[0] == "30,30" and points[-1] == "90,60", points

    def test_the_polygon_editor_drags_a_closed_run_by_its_first_point(self):
        application, window = self.open_script(EDITING)
        application.expect("ready")
        window.drag((20, 20), (30, 40))
        application.expect("mouseUp 30,40;100,20;100,80;30,40")

    def test_the_gradient_editor_moves_the_whole_gradient_by_its_origin(self):
        application, window = self.open_script("""
on setUp
   create graphic "Shape"
   set the rect of it to 20,20,220,120
   set the filled of it to true
   set the fillGradient["type"] of it to "linear"
   set the editMode of it to "fillGradient"
   report the fillGradient["from"] of it && the fillGradient["to"] of it
end setUp

on mouseUp
   report the fillGradient["from"] of graphic "Shape" && the fillGradient["to"] of graphic "Shape"
end mouseUp
""")
        start, end = application.next_report().split()
        x, y = (int(value) for value in start.split(","))
        window.drag((x, y), (x + 10, y + 20))
        end_x, end_y = (int(value) for value in end.split(","))
        application.expect(f"{x + 10},{y + 20} {end_x + 10},{end_y + 20}")
