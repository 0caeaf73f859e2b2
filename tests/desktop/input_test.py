"""The mouse and the keyboard, from the X server to a script."""
from harness import DesktopTest, reporting

CLICKS = reporting("mouseDown", "mouseUp", "mouseDoubleDown", "mouseDoubleUp", "mouseRelease")

# Counts every second click as a double click, however slow the machine is.
PATIENT = """
on setUp
   set the doubleClickInterval to 60000
end setUp
"""


class Input(DesktopTest):
    def test_clicks(self):
        application, window = self.open_script(CLICKS + PATIENT)
        window.click(20, 30, count=2)
        application.expect("mouseDown 1", "mouseUp 1", "mouseDoubleDown 1", "mouseDoubleUp 1")
        window.click(50, 50, button=3)
        application.expect("mouseDown 3", "mouseUp 3")
        window.drag((80, 80), (600, 500))
        application.expect("mouseDown 1", "mouseRelease 1")

    def test_moves(self):
        application, window = self.open_script("""
            on mouseMove x, y
               report "at" && x & "," & y
            end mouseMove
            """ + reporting("mouseLeave"))
        window.move_mouse(20, 30)
        application.expect("at 20,30")
        window.move_mouse(600, 30)
        application.expect_eventually("mouseLeave")

    def test_keys(self):
        application, _ = self.open_script(reporting("keyDown") + """
            on rawKeyDown pCode
               if pCode < 65280 then pass rawKeyDown
               report pCode
            end rawKeyDown
            """)
        self.desktop.key("a", "shift+b", "Return", "shift+Tab", "Left")
        application.expect("keyDown a", "keyDown B", "65293", "65289", "65361")

    def test_input_during_a_wait_is_kept_for_afterwards(self):
        application, window = self.open_script(reporting("mouseUp") + """
            on keyDown pKey
               report "begin" && pKey
               if pKey is "w" then wait until the interrupt
               report "end" && pKey
            end keyDown
            """)
        self.desktop.key("w")
        application.expect("begin w")
        window.click(20, 30)
        self.desktop.key("x")
        with self.desktop.holding("ctrl", "period"):
            application.expect("end w", "mouseUp 1", "begin x", "end x")

    def test_the_abort_key_stops_a_loop(self):
        application, _ = self.open_script("""
            on keyDown pKey
               if pKey is not "l" then exit keyDown
               set the allowInterrupts to true
               report "looping"
               try
                  repeat forever
                  end repeat
               catch tError
                  set the allowInterrupts to false
                  report "aborted"
               end try
            end keyDown
            """)
        self.desktop.key("l")
        application.expect("looping")
        with self.desktop.holding("ctrl", "period"):
            application.expect("aborted")

    def test_a_click_reaches_the_control_under_it_and_its_handler_is_drawn(self):
        application, window = self.open_script("""
            on setUp
               set the backColor of me to "white"
               create graphic "Lower"
               set the rect of it to 10,10,110,110
               set the opaque of it to true
               set the backColor of it to "blue"
               create graphic "Upper"
               set the rect of it to 60,60,160,160
               set the opaque of it to true
               set the backColor of it to "green"
            end setUp
            on mouseUp
               report the short name of the target
               set the backColor of the target to "red"
            end mouseUp
            on mouseEnter
               if word 1 of the name of the target is "graphic" then report "enter" && the short name of the target
            end mouseEnter
            """)
        window.click(30, 30)
        application.expect("enter Lower", "Lower")
        window.expect_pixel(30, 30, 0xFF0000)
        window.click(100, 100)
        application.expect("enter Upper", "Upper")
        window.expect_pixel(100, 100, 0xFF0000)
        window.expect_pixel(200, 200, 0xFFFFFF)
