"""The tutorial's steps do what its text says: tutorial_test.py PROGRAM DOCS_FOLDER.

Each step's file is shown in docs/tutorial.md as it stands, and runs under -u with the output that the text shows. The
window step is driven as its user would drive it, by sending the messages that its button and its window get."""
import os
import re
import subprocess
import sys
import tempfile
import unittest

PROGRAM, DOCS = sys.argv[1], sys.argv[2]
sys.argv[1:] = sys.argv[3:]
TUTORIAL = os.path.join(DOCS, "tutorial.md")
STEPS = os.path.join(DOCS, "tutorial")

DRIVER = """script "Driver"
on startUp
   send "startUp" to stack "{step}"
   put the short name of this stack && field "Count"
   repeat 3 times
      send "mouseUp" to button "Add one"
   end repeat
   put field "Count"
   -- Without a window there is no dialog: the question is cancelled, and so is the reset.
   send "mouseUp" to button "Reset"
   put field "Count"
   -- A dialog stack of the application's own answers in place of the runtime's, here with "Reset".
   create stack "Answer Dialog"
   set the script of stack "Answer Dialog" to "on openStack" & return & "set the dialogData to " & quote & "Reset" \
         & quote & return & "close this stack" & return & "end openStack"
   send "mouseUp" to button "Reset" of stack "Counter"
   put field "Count" of stack "Counter"
   close stack "Counter"
   put "not quit"
end startUp
"""


def read(path):
    with open(path, encoding="utf-8") as file:
        return file.read()


def run(script, folder):
    done = subprocess.run([PROGRAM, "-u", script], cwd=folder, stdin=subprocess.DEVNULL, capture_output=True,
                          timeout=60)
    return done.returncode, done.stdout.decode("mac_roman").replace("\r", "\n"), done.stderr.decode(errors="replace")


def shown_output(step):
    """The block of output that the text shows after the command that runs this step."""
    text = read(TUTORIAL)
    found = re.search(r"norvane -u docs/tutorial/" + re.escape(step) + r"\n```\n\nIt writes:\n\n```\n(.*?)```", text,
                      re.S)
    assert found, f"the tutorial shows no output for {step}"
    return found[1]


class Tutorial(unittest.TestCase):
    def setUp(self):
        folder = tempfile.TemporaryDirectory(prefix="norvane-tutorial-")
        self.addCleanup(folder.cleanup)
        self.folder = folder.name

    def test_the_text_shows_each_file_as_it_stands(self):
        text = read(TUTORIAL)
        steps = sorted(os.listdir(STEPS))
        self.assertEqual(steps, ["first_script.amb", "first_window.amb", "saving_a_stack.amb"])
        for step in steps:
            code = read(os.path.join(STEPS, step))
            self.assertIn(f"(tutorial/{step}):\n\n```\n{code}```\n", text, f"docs/tutorial.md does not show {step}")

    def test_each_terminal_step_writes_what_the_text_shows(self):
        for step in ("first_script.amb", "saving_a_stack.amb"):
            with self.subTest(step):
                code, output, errors = run(os.path.join(STEPS, step), self.folder)
                self.assertEqual((code, errors), (0, ""))
                self.assertEqual(output, shown_output(step))

    def test_the_saved_stack_is_a_file_that_opens_again(self):
        run(os.path.join(STEPS, "saving_a_stack.amb"), self.folder)
        with open(os.path.join(self.folder, "reopen.amb"), "w", encoding="ascii") as script:
            script.write('script "Reopen"\non startUp\n   put the short name of stack "notes.vx"'
                         ' && field "Text" of stack "notes.vx"\n   quit\nend startUp\n')
        self.assertEqual(run("reopen.amb", self.folder), (0, "Notes Buy milk\n", ""))

    def test_the_buttons_add_one_and_reset_and_closing_the_window_quits(self):
        driver = os.path.join(self.folder, "driver.amb")
        with open(driver, "w", encoding="utf-8") as file:
            file.write(DRIVER.format(step=os.path.join(STEPS, "first_window.amb")))
        self.assertEqual(run(driver, self.folder), (0, "Counter 0\n3\n3\n0\n", ""))


if __name__ == "__main__":
    unittest.main()
