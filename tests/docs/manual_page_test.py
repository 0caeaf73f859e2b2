"""The manual page lists the options that the program takes: manual_page_test.py PROGRAM SOURCE_FOLDER.

The options are read from the program's own table of them, and each one that the page names is given to the program,
which must take it, with its value, rather than pass it to the script."""
import os
import re
import subprocess
import sys
import tempfile
import unittest

PROGRAM, ROOT = sys.argv[1], sys.argv[2]
sys.argv[1:] = sys.argv[3:]
SCRIPT = 'script "Count"\non startUp\n   put $# & "," & $1\n   quit\nend startUp\n'


def read(*path):
    with open(os.path.join(ROOT, *path), encoding="utf-8") as file:
        return file.read()


def program_options():
    """Each spelling of each option, to whether it takes a value."""
    table = read("engine", "program", "command_line.cpp")
    rows = re.findall(r'\{"([-+]\w+)", "([-+]\w+)"(?:, [^,}]+(, "[^"]+")?)?', table)
    return {word: bool(value) for short, long, value in rows for word in (short, long)}


def page_options():
    """The options named in the OPTIONS section of the page, to whether the page gives them a value."""
    section = read("docs", "norvane.1").split(".SH OPTIONS")[1].split(".SH ")[0]
    plain = section.replace("\\fB", "").replace("\\fR", "").replace("\\-", "-")
    options = {}
    for line in plain.split("\n"):
        for word in re.findall(r"(?<![\w-])([-+][a-z]+)\b", line):
            options[word] = "\\fI" in line and line.startswith(".BR")
    return options


class ManualPage(unittest.TestCase):
    def test_the_page_names_every_option_of_the_program_and_no_other(self):
        self.assertEqual(page_options(), program_options())

    def test_each_option_on_the_page_is_taken_with_its_value(self):
        with tempfile.TemporaryDirectory(prefix="norvane-options-") as folder:
            with open(os.path.join(folder, "count.amb"), "w", encoding="ascii") as script:
                script.write(SCRIPT)
            for option, takes_value in page_options().items():
                with self.subTest(option):
                    words = ["-u", option, "7"] if takes_value else ["-u", option]
                    done = subprocess.run([PROGRAM, *words, "count.amb"], cwd=folder, stdin=subprocess.DEVNULL,
                                          capture_output=True, timeout=60, env=dict(os.environ, DISPLAY=""))
                    self.assertEqual(done.stdout.decode().strip(), "2,count.amb", done.stderr.decode())

    def test_a_plain_script_that_does_not_parse_ends_the_program_as_the_page_says(self):
        status = read("docs", "norvane.1").split(".SH EXIT STATUS")[1].split(".SH ")[0]
        self.assertIn("255 when", status)
        self.assertIn("a plain script does not parse", status.replace("\n", " "))
        with tempfile.TemporaryDirectory(prefix="norvane-parse-") as folder:
            with open(os.path.join(folder, "broken.amb"), "w", encoding="ascii") as script:
                script.write("on startUp\n   put (\nend startUp\n")
            done = subprocess.run([PROGRAM, "-u", "broken.amb"], cwd=folder, stdin=subprocess.DEVNULL,
                                  capture_output=True, timeout=60)
        self.assertEqual(done.returncode, 255)
        self.assertIn(b"line 2, column", done.stderr)


if __name__ == "__main__":
    unittest.main()
