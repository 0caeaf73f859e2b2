"""Plays an example application with random clicks, drags, keys and typing, then checks that it still runs and answers,
and that it quits cleanly. It stops at the first complaint that GTK, GLib or the sanitizers print.

The test run plays a short game. A long one, under the sanitizers, by hand:

    cd tests/desktop && TEST_PROGRAM=../../build/sanitize/bin/norvane NORVANE_RANDOM_EVENTS=50000 \\
        python3 -B -m unittest -v random_input_test

NORVANE_RANDOM_SEED replays a game, NORVANE_RANDOM_EXAMPLE plays another example (controls.amb).
"""
import os
import random
import sys
import time

from harness import DesktopTest, wait_for

EXAMPLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "examples")
EVENTS = int(os.environ.get("NORVANE_RANDOM_EVENTS", 600))
SEED = int(os.environ.get("NORVANE_RANDOM_SEED", 20261228))
EXAMPLE = os.environ.get("NORVANE_RANDOM_EXAMPLE", "converter.amb")
TITLES = {"converter.amb": "Converter", "controls.amb": "Gallery"}
# Events go to the X server in batches; the pause after each keeps the program's queue from growing without end.
BATCH = 50
PAUSE_SECONDS = 0.02

# What GLib, GTK and the sanitizers print when something is wrong.
COMPLAINTS = "CRITICAL|WARNING|Sanitizer|runtime error"

# Keys that a user presses in a form. None of them closes a window or quits.
KEYS = ["a", "z", "A", "0", "5", "9", "period", "minus", "comma", "space", "Return", "KP_Enter", "Tab", "shift+Tab",
        "BackSpace", "Delete", "Left", "Right", "Up", "Down", "Home", "End", "Page_Up", "Page_Down", "Escape",
        "shift+Left", "shift+End", "ctrl+a", "ctrl+c", "ctrl+v", "ctrl+x", "ctrl+z", "F1", "Menu"]
# Where each example shows that it still answers: a field to type a number into, and where the answer shows.
ANSWERS = {"converter.amb": ((120, 119), (44, 186, 332, 36)), "controls.amb": None}
# Typed as keys, since xdotool's own typing takes the rest of its words as the text.
TEXTS = [["1", "2"], ["3", "period", "5"], ["minus", "7"], ["1", "e", "3"], ["a", "b", "c"], ["eacute"],
         ["0", "period", "0", "0", "0", "1"], ["9"] * 24, ["space", "space"], ["comma"]]


def random_events(chooser, width, height, left, top):
    """Endless xdotool commands, each one event of the user's, as words."""
    def point():
        return [left + chooser.randrange(width), top + chooser.randrange(height)]
    while True:
        kind = chooser.random()
        if kind < 0.35:
            yield ["mousemove", *point(), "click", "1"]
        elif kind < 0.40:
            yield ["mousemove", *point(), "click", "--repeat", "2", "--delay", "1", "1"]
        elif kind < 0.45:
            yield ["mousemove", *point(), "click", "3"]
        elif kind < 0.48:
            yield ["mousemove", *point(), "click", chooser.choice(["4", "5"])]
        elif kind < 0.60:
            yield ["mousemove", *point(), "mousedown", "1", "mousemove", *point(), "mousemove", *point(), "mouseup",
                   "1"]
        elif kind < 0.92:
            yield ["key", "--delay", "0", chooser.choice(KEYS)]
        else:
            yield ["key", "--delay", "0", *chooser.choice(TEXTS)]


class RandomInput(DesktopTest):
    def test_the_example_survives_random_input(self):
        application = self.run_file(os.path.join(EXAMPLES, EXAMPLE))
        window = self.desktop.window(TITLES[EXAMPLE])
        window.focus()
        left, top, width, height = window.rect()
        events = random_events(random.Random(SEED), width, height, left, top)

        started = time.monotonic()
        for played in range(0, EVENTS, BATCH):
            words = []
            for _ in range(min(BATCH, EVENTS - played)):
                words += next(events)
            self.desktop.xdotool(*words)
            time.sleep(PAUSE_SECONDS)
            self.assertIsNone(application.process.poll(), f"ended after {played} events\n{application.errors()}")
            # A library's complaint is a fault too, and the count of events played finds it again.
            self.assertNotRegex(application.errors(), COMPLAINTS, f"after {min(played + BATCH, EVENTS)} events")
        seconds = time.monotonic() - started

        # Menus that the game left open close, and the program still turns what is typed into an answer.
        for _ in range(3):
            self.desktop.key("Escape")
        window.focus()
        self.assertTrue(window.is_shown())
        if answers := ANSWERS[EXAMPLE]:
            self.expect_answer(window, *answers)
        self.assertIsNone(application.process.poll(), application.errors())
        print(f"\n{EVENTS} events (seed {SEED}) in {seconds:.0f} s, {EVENTS / seconds:.0f} a second", file=sys.stderr)

    def expect_answer(self, window, field, result):
        """Typing one number and then another changes what the result shows."""
        def shown():
            window_left, window_top, _, _ = window.rect()
            left, top, width, height = result
            crop = f"{width}x{height}+{window_left + left}+{window_top + top}"
            return self.desktop.run("import", "-silent", "-window", "root", "-crop", crop, "-depth", 8, "rgb:-")

        answers = []
        for number in ("1", "2"):
            window.click(*field)
            self.desktop.key("ctrl+Right", "ctrl+BackSpace", number)
            wait_for(lambda: not answers or shown() != answers[-1], "a new answer")
            answers.append(shown())
