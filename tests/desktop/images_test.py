"""Painting into an image with the mouse."""
from harness import DesktopTest

PAINTING = """
on setUp
   set the grid to false
   create image "Canvas"
   set the rect of it to 10,10,50,30
   choose pencil tool
   set the penColor to "black"
   report "ready"
end setUp

-- A key after the drag asks for the row that it crossed.
on keyDown
   get binaryDecode("H*", byte 201 to 240 of the alphaData of image "Canvas", tHex)
   report tHex
end keyDown

"""


class Painting(DesktopTest):
    def test_the_pencil_follows_a_real_drag(self):
        application, window = self.open_script(PAINTING)
        application.expect("ready")
        window.drag((15, 15), (40, 15))
        window.focus()
        window.desktop.key("a")
        # Row 5 of the image is card row 15: pixels 5 to 30 are drawn, the rest stays clear.
        application.expect("00" * 5 + "ff" * 26 + "00" * 9)
