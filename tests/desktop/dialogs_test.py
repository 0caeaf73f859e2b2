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


PRINTING = """
on setUp
   send "pick" to me in 10 ticks
end setUp

on pick
   answer page setup
   report "page setup|" & it & "|" & the result
   wait 1 second
   set the printerOutput to "device"
   answer printer
   report "printer|" & it & "|" & the result && the printerOutput & "|" & the printPaperOrientation
end pick
"""


class PrintDialogs(DesktopTest):
    def test_page_setup_is_cancelled_and_the_print_dialog_prints_to_a_file(self):
        folder = tempfile.TemporaryDirectory(prefix="norvane-print-")
        self.addCleanup(folder.cleanup)
        # Only the toolkit's printing to a file, so that no print service on the machine comes into it.
        os.makedirs(os.path.join(folder.name, "gtk-3.0"))
        with open(os.path.join(folder.name, "gtk-3.0", "settings.ini"), "w") as settings:
            settings.write("[Settings]\ngtk-print-backends=file\n")
        application = self.run_script(PRINTING, HOME=folder.name, XDG_CONFIG_HOME=folder.name)
        dialog = self.desktop.window("Page Setup")
        dialog.focus()
        time.sleep(0.5)
        self.desktop.key("Escape")
        application.expect("page setup|cancel|Cancel")

        # Printing to a file is what the dialog offers, and its Print button takes it.
        dialog = self.desktop.window("Print")
        dialog.focus()
        time.sleep(1)
        dialog.click(80, 88)  # The one printer in the list, printing to a file.
        time.sleep(0.5)
        self.desktop.key("alt+p")
        report = application.next_report()
        self.assertTrue(report.startswith("printer|| file:"), report)
        # The paper comes back as it went in: upright.
        output, orientation = report.rsplit("|", 1)
        self.assertTrue(output.endswith(".pdf"), report)
        self.assertEqual(orientation, "portrait")
