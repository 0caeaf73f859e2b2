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
   ask file "Save as" with $CHOSEN_FOLDER & "/draft.txt"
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
        application = self.run_script(CHOOSER, CHOSEN_FOLDER=folder.name)
        dialog = self.desktop.window("Save as")
        dialog.focus()
        # The name entry has the focus and the proposed name, which the typing replaces. Only a name is typed, in the
        # proposed folder, which is empty: a path would have the entry complete the names of folders as it is typed,
        # and on a busy machine a completion may come in after the keys that follow it.
        time.sleep(0.5)
        self.desktop.key("ctrl+a")
        self.desktop.xdotool("type", "--delay", 20, os.path.basename(chosen))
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


# The runtime's own dialogs, for an application that brings none. Each pick is reported with "it" and the result.
ANSWERS = """
on setUp
   send "pick" to me in 10 ticks
end setUp

on pick
   answer information "The card is saved." titled "One"
   report it & "|" & the result
   answer warning "Delete this card?" with "Cancel" or "Delete" titled "Two"
   report it & "|" & the result
   answer "Save the changes?" with "Don't Save" or "Cancel" or "Save" titled "Three"
   report it & "|" & the result
   answer error "The file is gone." with "Stop" or "Retry" or "Ignore" titled "Three again"
   report it & "|" & the result
   answer "Close me." titled "Closed"
   -- The dialog's stack is the runtime's, not one of the application's.
   report it & "|" & the result && the mainStacks
end pick
"""

ASKS = """
on setUp
   send "pick" to me in 10 ticks
end setUp

on pick
   ask question "Name of the contact:" with "Ann Smith" titled "Name"
   report it & "|" & the result
   ask "Name of the contact:" with "Ann Smith" titled "Name again"
   report it & "|" & the result
   send "peek" to me in 5 ticks
   ask password "Password:" titled "Password"
   report it & "|" & the result & "|" & the dialogData
   ask password clear "Password:" with "old" titled "Password again"
   report it & "|" & the result
end pick

-- What the field of the password shows, once three characters have been typed.
on peek
   if there is a field "Answer" of stack "Ask Dialog" and the number of chars of field "Answer" of stack "Ask Dialog" = 3 then
      report "shown" && field "Answer" of stack "Ask Dialog"
   else
      send "peek" to me in 5 ticks
   end if
end peek
"""

# A substack of the application's own of the name answers in place of the runtime's.
OWN_DIALOG = """
on setUp
   create stack "Answer Dialog"
   set the mainStack of stack "Answer Dialog" to "Test"
   set the script of stack "Answer Dialog" to "on openStack" & return & "set the dialogData to " & quote & "own" & \\
         quote & return & "close this stack" & return & "end openStack"
   send "pick" to me in 10 ticks
end setUp

on pick
   answer "Which dialog?" with "Runtime's"
   report it & "|" & the result && (the mainStack of stack "Answer Dialog")
end pick
"""

# Seven buttons are wider than the window the dialog opens over, at the left of the screen, and the prompt holds a word
# longer than a line; then a prompt is taller than the screen.
WIDE = """
on setUp
   send "pick" to me in 10 ticks
end setUp

on pick
   send "peek" to me in 5 ticks
   put "The file" && "/home/someone/Documents/Letters-of-the-year/a-folder-with-a-long-name/report.txt" into tPrompt
   answer error tPrompt && "is gone." with "One" or "Two" or "Three" or "Four" or "Five" or "Six" or "Seven" titled "Wide"
   report it & "|" & the result
   send "peekTall" to me in 5 ticks
   repeat 80
      put "A line of a report too long for the screen." & return after tReport
   end repeat
   ask tReport titled "Tall"
   report it & "|" & the result
end pick

on peekTall
   if there is a field "Prompt" of stack "Ask Dialog" then
      report (item 4 of the rect of stack "Ask Dialog" <= item 4 of the working screenRect) && \\
            the vScrollbar of field "Prompt" of stack "Ask Dialog"
   else
      send "peekTall" to me in 5 ticks
   end if
end peekTall

on peek
   if there is a field "Prompt" of stack "Answer Dialog" then
      put the working screenRect into tScreen
      put the rect of stack "Answer Dialog" into tRect
      report (item 1 of tRect >= item 1 of tScreen and item 3 of tRect <= item 3 of tScreen) && \\
            (the formattedWidth of field "Prompt" of stack "Answer Dialog" <= the width of field "Prompt" of stack "Answer Dialog")
   else
      send "peek" to me in 5 ticks
   end if
end peek
"""

UNSECURED = """
on setUp
   send "pick" to me in 10 ticks
end setUp

on pick
   answer "Shown?" with "Yes"
   report it & "|" & the result
   ask "Shown?"
   report it & "|" & the result
end pick
"""


class RuntimeDialogs(DesktopTest):
    def dialog(self, application, title):
        dialog = self.desktop.window(title, application)
        dialog.focus()
        return dialog

    def test_an_answer_is_picked_by_return_by_a_click_by_tab_and_cancelled_by_escape_and_its_close_box(self):
        application = self.run_script(ANSWERS)
        # One button, OK by itself; Return takes the default, the last.
        self.dialog(application, "One")
        self.desktop.key("Return")
        application.expect("OK|")
        # The first of two short buttons, by a click: the buttons stand in their order at the bottom right.
        dialog = self.dialog(application, "Two")
        _, _, width, height = dialog.rect()
        dialog.click(width - 16 - 84 - 8 - 42, height - 16 - 14)
        application.expect("Cancel|")
        # Shift+Tab goes from the default to the button before it. The dialog asks whether Shift is down as it takes
        # the Tab, so Shift is held until the dialog has answered, however far behind its keys it is.
        self.dialog(application, "Three")
        with self.desktop.holding("shift"):
            self.desktop.key("Tab")
            self.desktop.key("Return")
            application.expect("Cancel|")
        # Escape is a cancel, whatever the buttons are called.
        self.dialog(application, "Three again")
        self.desktop.key("Tab")
        self.desktop.key("Escape")
        application.expect("|Cancel")
        # So is the close box.
        self.dialog(application, "Closed").close()
        application.expect("|Cancel Test")

    def test_an_ask_gives_what_is_typed_over_the_default_and_hides_a_password(self):
        application = self.run_script(ASKS)
        # The default answer is selected, so typing replaces it.
        self.dialog(application, "Name")
        self.desktop.xdotool("type", "--delay", 20, "Bo Lee")
        self.desktop.key("Return")
        application.expect("Bo Lee|")
        # Tab goes from the answer to Cancel, which Return then presses.
        self.dialog(application, "Name again")
        self.desktop.key("Tab")
        self.desktop.key("Return")
        application.expect("|Cancel")
        # Each character of the password shows as a bullet; a backspace takes the last back.
        self.dialog(application, "Password")
        self.desktop.xdotool("type", "--delay", 20, "s3c")
        application.expect("shown \u2022\u2022\u2022")
        self.desktop.xdotool("type", "--delay", 20, "ret")
        self.desktop.key("BackSpace")
        self.desktop.key("Return")
        # Nor is it left in the dialog data.
        application.expect("s3cre||")
        self.dialog(application, "Password again")
        self.desktop.key("Escape")
        application.expect("|Cancel")

    def test_a_stack_of_the_application_of_the_same_name_answers_instead(self):
        application = self.run_script(OWN_DIALOG)
        application.expect("own| Test")

    def test_a_dialog_larger_than_its_window_stays_on_the_screen_and_shows_its_whole_prompt(self):
        application = self.run_script(WIDE)
        application.expect("true true")
        self.dialog(application, "Wide")
        self.desktop.key("Return")
        application.expect("Seven|")
        # A prompt taller than the screen scrolls, and the dialog's buttons stay on the screen.
        application.expect("true true")
        self.dialog(application, "Tall")
        self.desktop.key("Escape")
        application.expect("|Cancel")

    def test_with_secure_mode_there_is_no_dialog(self):
        application = self.run_script(UNSECURED, arguments=("-f",))
        application.expect("|Cancel", "|Cancel")
