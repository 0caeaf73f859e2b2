"""Snapshots of what the screen shows."""
from harness import DesktopTest, wait_for

SNAPSHOTS = """
on setUp
   set the rect of this stack to 200,200,400,300
   set the backColor of this stack to "0,0,255"
end setUp

on openStack
   send "ready" to me in 0 milliseconds
end openStack

on ready
   report "ready"
end ready

on shoot pStatement
   do pStatement
   put the imageData of last image into tData
   report the width of last image & "x" & the height of last image && \\
      byteToNum(byte 2 of tData) & "," & byteToNum(byte 3 of tData) & "," & byteToNum(byte 4 of tData)
   delete last image
end shoot

on keyDown pKey
   if pKey is "s" then shoot "import snapshot from rect" && quote & "190,190,210,210" & quote
   else if pKey is "w" then shoot "import snapshot from window" && the windowId of this stack
   else if pKey is "u" then send "shoot" && quote & "import snapshot" & quote to me in 0 milliseconds
   else pass keyDown
end keyDown
"""


class Snapshots(DesktopTest):
    def open_snapshots(self):
        application, window = self.open_script(SNAPSHOTS)
        application.expect("ready")
        window.expect_pixel(10, 10, 0x0000FF)
        return application, window

    def test_an_area_of_the_screen_and_a_window_of_the_program(self):
        application, _ = self.open_snapshots()
        self.desktop.key("s")
        # The top left corner lies outside the window, on the desktop's black.
        application.expect("20x20 0,0,0")
        self.desktop.key("w")
        application.expect("200x100 0,0,255")

    def test_an_area_that_the_user_drags_out(self):
        application, window = self.open_snapshots()
        self.desktop.key("u")
        # The veil covers the window once it is up.
        wait_for(lambda: window.pixel(50, 50) != 0x0000FF, "the veil")
        self.desktop.xdotool("mousemove", 260, 250, "mousedown", 1, "mousemove", 240, 230, "mousemove", 230, 220,
                             "mouseup", 1)
        application.expect("30x30 0,0,255")
