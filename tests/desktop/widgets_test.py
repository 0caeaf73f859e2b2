"""A widget made with the module builder, under a real mouse: it paints, hears clicks and takes properties."""
import os
import subprocess
import tempfile

from harness import DesktopTest, wait_for

WIDGET = """
on setUp
   load extension from file $WIDGET_MODULE
   if the result is not empty then report "load" && the result
   create widget "Clicker" as "com.example.clicker"
   set the rect of it to 20,20,120,80
end setUp

on widgetClicked pCount
   report "clicked" && pCount && the log of widget "Clicker"
end widgetClicked

on mouseUp
   set the color of widget "Clicker" to "blue"
   report "recoloured" && the color of widget "Clicker"
end mouseUp
"""

RED, BLUE = 0xFF0000, 0x0000FF


class Widgets(DesktopTest):
    def setUp(self):
        folder = tempfile.TemporaryDirectory(prefix="norvane-widget-")
        self.addCleanup(folder.cleanup)
        self.module = os.path.join(folder.name, "clicker.module")
        subprocess.run([os.environ["TEST_WIDGET_WRITER"], self.module], check=True)

    def test_a_widget_paints_and_takes_clicks(self):
        application, window = self.open_script(WIDGET, WIDGET_MODULE=self.module)
        window.expect_pixel(70, 50, RED)
        card = window.pixel(10, 10)
        window.click(70, 50)
        application.expect("clicked 1 create,Open,Attach,MouseEnter,MouseDown,MouseUp,Click")
        window.click(70, 50)
        application.expect("clicked 2 create,Open,Attach,MouseEnter,MouseDown,MouseUp,Click,MouseDown,MouseUp,Click")
        window.click(200, 150)
        application.expect("recoloured blue")
        window.expect_pixel(70, 50, BLUE)
        window.expect_pixel(10, 10, card)

    def test_a_native_layer_shows_a_view_of_the_toolkit(self):
        script = WIDGET + ('on keyDown k\n   set the native of widget "Clicker" to (k is "n")\n   report "native" && k\n'
                           '   if k is "d" then report "display" && the displayName of widget "Clicker"\nend keyDown\n')
        application, window = self.open_script(script, WIDGET_MODULE=self.module)
        window.expect_pixel(70, 50, RED)
        card = window.pixel(10, 10)
        self.desktop.key("n")
        application.expect("native n")
        wait_for(lambda: window.pixel(70, 50) not in (RED, card), "the button over the widget")
        self.desktop.key("x")
        application.expect("native x")
        window.expect_pixel(70, 50, RED)
        self.desktop.key("d")
        application.expect("native d")
        application.expect(f"display {self.desktop.environment['DISPLAY']}")

    def test_a_group_shows_a_native_view_only_within_itself(self):
        script = WIDGET + (
            'on keyDown k\n   create button "Under"\n   set the rect of it to 20,90,120,130\n'
            '   select widget "Clicker" and button "Under"\n   group\n   select empty\n'
            '   set the lockLoc of group 1 to true\n   set the rect of group 1 to 20,20,70,130\n'
            '   set the native of widget "Clicker" to true\n   report "grouped"\nend keyDown\n')
        application, window = self.open_script(script, WIDGET_MODULE=self.module)
        window.expect_pixel(70, 50, RED)
        card = window.pixel(10, 10)
        self.desktop.key("g")
        application.expect("grouped")
        wait_for(lambda: window.pixel(40, 50) not in (RED, card), "the button inside the group")
        window.expect_pixel(100, 50, card)
        # Where the group holds no view, the engine's own controls still take the mouse.
        window.click(40, 110)
        application.expect("recoloured blue")

    def test_a_popped_up_widget_answers_when_it_closes(self):
        script = WIDGET.replace("on mouseUp\n", 'on mouseUp\n   popup widget "com.example.clicker" at 30,130\n'
                                                '   report "popped" && it\n   exit mouseUp\n')
        application, window = self.open_script(script, WIDGET_MODULE=self.module)
        window.expect_pixel(70, 50, RED)
        window.click(200, 150)
        wait_for(lambda: window.pixel(80, 160) == RED, "the popped-up widget")
        window.click(80, 160)
        application.expect_eventually("popped 1")

    def test_a_widget_pops_up_a_menu_and_gets_the_choice(self):
        script = WIDGET + ('on keyDown k\n   set the choices of widget "Clicker" to "Alpha" & return & "Beta"\nend keyDown\n'
                           'on menuChosen p\n   report "chose" && p\nend menuChosen\n')
        application, window = self.open_script(script, WIDGET_MODULE=self.module)
        window.expect_pixel(70, 50, RED)
        window.move_mouse(70, 50)
        self.desktop.key("m")
        wait_for(lambda: window.pixel(75, 55) != RED, "the menu")
        self.desktop.key("Down")
        self.desktop.key("Return")
        application.expect("chose Alpha")
        self.desktop.key("m")
        wait_for(lambda: window.pixel(75, 55) != RED, "the menu")
        self.desktop.key("Escape")
        application.expect("chose ")

    def test_a_press_dragged_off_the_widget_is_backed_out_of(self):
        script = WIDGET.replace('   set the color of widget "Clicker" to "blue"\n   report "recoloured" && the color of widget "Clicker"\n',
                                '   report "card" && the log of widget "Clicker"\n')
        application, window = self.open_script(script, WIDGET_MODULE=self.module)
        window.expect_pixel(70, 50, RED)
        window.drag((70, 50), (200, 150))
        window.click(200, 150)
        application.expect("card create,Open,Attach,MouseEnter,MouseDown,MouseLeave,MouseCancel")
        window.click(70, 50)
        application.expect("clicked 1 create,Open,Attach,MouseEnter,MouseDown,MouseLeave,MouseCancel,MouseEnter,"
                           "MouseDown,MouseUp,Click")
