"""The gallery of controls in the examples, started as its users start it."""
import os

from harness import DesktopTest, wait_for

EXAMPLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "examples", "controls.amb")
# Inside the menu of looks, where the long first name of a look begins and a short one, centred, leaves bare.
LEFT_OF_THE_LABEL = (28, 16, 50, 14)


class ControlsExample(DesktopTest):
    def test_the_menu_of_looks_shows_the_look_named_at_start(self):
        self.run_file(EXAMPLE, parameters=["Motif"])
        window = self.desktop.window("Gallery")

        def colours():
            window_left, window_top, _, _ = window.rect()
            left, top, width, height = LEFT_OF_THE_LABEL
            crop = f"{width}x{height}+{window_left + left}+{window_top + top}"
            picture = self.desktop.run("import", "-silent", "-window", "root", "-crop", crop, "-depth", 8, "rgb:-")
            return {picture[index:index + 3] for index in range(0, len(picture), 3)}

        wait_for(lambda: len(colours()) == 1, lambda: f"a bare label's start, not {len(colours())} colours")
