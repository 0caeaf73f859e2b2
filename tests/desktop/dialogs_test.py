"""The system's file chooser, under a real keyboard."""
import os
import tempfile
import time

from harness import DesktopTest

CHOOSER = """
on setUp
   send "pick" to me in 10 ticks
end setUp

on pick
   ask file "Save as" with "draft.txt"
   report it & "|" & the result
   -- Until the key that closed the chooser is up, which would otherwise go to the next one.
   wait 1 second
   answer file "Pick a file"
   report it & "|" & the result
end pick
"""


class Dialogs(DesktopTest):
    def test_the_chooser_gives_the_typed_path_and_cancel_on_escape(self):
        folder = tempfile.TemporaryDirectory(prefix="norvane-chosen-")
        self.addCleanup(folder.cleanup)
        chosen = os.path.join(folder.name, "chosen.txt")
        application = self.run_script(CHOOSER)
        dialog = self.desktop.window("Save as")
        dialog.focus()
        # The name entry has the focus and the proposed name, which the typing replaces.
        time.sleep(0.5)
        self.desktop.key("ctrl+a")
        self.desktop.xdotool("type", "--delay", 20, chosen)
        time.sleep(0.5)
        self.desktop.key("Return")
        application.expect(f"{chosen}|")

        dialog = self.desktop.window("Pick a file")
        dialog.focus()
        time.sleep(0.5)
        self.desktop.key("Escape")
        application.expect("|Cancel")
