"""Runs the real program on an X server of its own, under a window manager, and plays the user. See README.md."""
import contextlib
import os
import queue
import re
import select
import subprocess
import tempfile
import threading
import time
import unittest

FOLDER = os.path.dirname(os.path.abspath(__file__))
# Made absolute, since each program runs in the folder of the file it opens.
PROGRAM = os.path.abspath(os.environ["TEST_PROGRAM"])
# A build under the sanitizers runs several times slower, and so is waited for that much longer.
PATIENCE_SECONDS = float(os.environ.get("NORVANE_TEST_SECONDS", 60 * float(os.environ.get("NORVANE_TEST_SLOWDOWN", 1))))
SCREEN = "1024x768x24"

# Added to every script. An error that nobody catches shows up among the reports.
PRELUDE = """
on startUp
   dispatch "setUp"
   set the visible of me to true
end startUp

command report pText
   write pText & return to stdout
end report

on errorDialog pError
   report "error" && pError
end errorDialog
"""


def wait_for(condition, what):
    """Gives the first true answer of the condition."""
    deadline = time.monotonic() + PATIENCE_SECONDS
    while not (answer := condition()):
        if time.monotonic() > deadline:
            raise AssertionError(f"gave up waiting for {what() if callable(what) else what}")
        time.sleep(0.02)
    return answer


def wait_for_value(read, expected):
    wait_for(lambda: read() == expected, lambda: f"{expected!r}, which is still {read()!r}")


def stop(process):
    process.kill()
    process.wait()


def end_server(server):
    """Asked to end, a server removes its socket; one that has not ended within the patience is killed, so that the
    test cannot wait on it for ever."""
    server.terminate()
    try:
        server.wait(PATIENCE_SECONDS)
    except subprocess.TimeoutExpired:
        stop(server)


class Desktop:
    """An X server with a window manager. Points are on the screen."""

    def __init__(self, add_cleanup, composited=False):
        home = tempfile.TemporaryDirectory(prefix="norvane-desktop-")
        add_cleanup(home.cleanup)
        display = self._start_server(add_cleanup)

        kept = {name: value for name, value in os.environ.items()
                if name in ("PATH", "G_SLICE") or name.endswith("SAN_OPTIONS")}
        self.environment = dict(kept, DISPLAY=f":{display}", HOME=home.name, LANG="C.UTF-8", TZ="UTC", NO_AT_BRIDGE="1",
                                GSETTINGS_BACKEND="memory", GIO_USE_VFS="local", DBUS_SESSION_BUS_ADDRESS="disabled:",
                                LSAN_OPTIONS=f"suppressions={FOLDER}/../support/library_leaks.txt:print_suppressions=0")
        # The server's own map has no dead keys. Without one, xdotool maps a spare key for the moment of each press
        # and maps it back at once; a program still behind in its events then reads the key by the restored map.
        self.run("xmodmap", "-e", "keycode 248 = dead_acute")
        # A key that a crowded machine keeps down between its press and its release for a moment must not repeat, so
        # that one press is one press; a key that a test holds still repeats, after two seconds.
        self.run("xset", "r", "rate", "2000", "25")
        ready = os.path.join(home.name, "ready")
        add_cleanup(stop, self.spawn("openbox", "--config-file", f"{FOLDER}/openbox.xml", "--startup", f"touch {ready}"))
        wait_for(lambda: os.path.exists(ready), "the window manager")
        if composited:
            # It names a window of its own once it has taken over the drawing of the screen.
            add_cleanup(stop, self.spawn("xcompmgr"))
            wait_for(lambda: self.xdotool("search", "--name", "^xcompmgr$"), "the compositing manager")

    @staticmethod
    def _start_server(add_cleanup):
        """The number of the display of a new X server. A server that has not said it within the patience is let go
        and another started: on a crowded machine one may now and then never get going."""
        for _ in range(3):
            server = subprocess.Popen(["Xvfb", "-displayfd", "1", "-screen", "0", SCREEN, "-nolisten", "tcp",
                                       "-noreset"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
            add_cleanup(end_server, server)
            with server.stdout:
                said, _, _ = select.select([server.stdout], [], [], PATIENCE_SECONDS)
                display = server.stdout.readline().strip() if said else ""
            if display:
                return display
            server.terminate()
        raise AssertionError("the X server did not start")

    def spawn(self, *command):
        return subprocess.Popen(command, env=self.environment, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def run(self, *command):
        """Gives the standard output, as bytes."""
        return subprocess.run([str(word) for word in command], env=self.environment, capture_output=True,
                              timeout=PATIENCE_SECONDS).stdout

    def xdotool(self, *words):
        return self.run("xdotool", *words).decode().strip()

    def key(self, *keys):
        self.xdotool("key", *keys)

    @contextlib.contextmanager
    def holding(self, *keys):
        self.xdotool("keydown", *keys)
        try:
            yield
        finally:
            self.xdotool("keyup", *reversed(keys))

    def windows_of(self, owner):
        """The numbers of that application's windows on the screen."""
        return {int(number) for number in self.xdotool("search", "--onlyvisible", "--pid", owner.process.pid).split()}

    def opening(self, owner, action):
        """The window that the action opens: the first of that application's that was not on the screen before. Waits
        for a new one, not for any change, since another window may close meanwhile."""
        before = self.windows_of(owner)
        action()
        return Window(self, min(wait_for(lambda: self.windows_of(owner) - before, "a window to open")))

    @contextlib.contextmanager
    def windows_changing(self, owner):
        """Waits after the block until that application shows a window more or fewer, as when a menu opens or closes,
        so that what comes next goes to the menu, or to the window once more."""
        before = self.windows_of(owner)
        yield
        wait_for(lambda: self.windows_of(owner) != before, "a window to open or close")

    def window(self, title, owner=None):
        """Waits for a window whose title begins like this to be on the screen, if asked one of that application's.
        Without an owner, a window of another program of the same title will do, even one that is about to close."""
        mine = ("--all", "--pid", owner.process.pid) if owner else ()
        found = wait_for(lambda: self.xdotool("search", *mine, "--onlyvisible", "--name", "^" + title),
                         f"window {title!r}")
        return Window(self, int(found.split()[0]))


class Window:
    """Points are within the window's content."""

    def __init__(self, desktop, number):
        self.desktop, self.number = desktop, number

    def _describe(self):
        return self.desktop.run("xwininfo", "-id", self.number).decode()

    def rect(self):
        """Left, top, width and height of the content, without the margin of any shadow that the window casts."""
        text = self._describe()
        left, top, width, height = (int(re.search(name + r": +(-?\d+)", text)[1])
                                    for name in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))
        margin_left, margin_right, margin_top, margin_bottom = self.shadow_margins()
        return (left + margin_left, top + margin_top, width - margin_left - margin_right,
                height - margin_top - margin_bottom)

    def shadow_margins(self):
        """Left, right, top and bottom, as the window says where it lies within what it covers."""
        found = re.search(r"= (\d+), (\d+), (\d+), (\d+)", self.property("_GTK_FRAME_EXTENTS"))
        return tuple(int(margin) for margin in found.groups()) if found else (0, 0, 0, 0)

    def depth(self):
        """Bits a pixel: 32 where the window blends with what lies behind it."""
        return int(re.search(r"Depth: +(\d+)", self._describe())[1])

    def is_shown(self):
        return "IsViewable" in self._describe()

    def property(self, name):
        return self.desktop.run("xprop", "-id", self.number, name).decode()

    def xdotool(self, command, *words):
        self.desktop.xdotool(command, self.number, *words)

    def focus(self):
        def has_focus():
            self.xdotool("windowactivate")
            return self.desktop.xdotool("getwindowfocus") == str(self.number)
        wait_for(has_focus, "the focus")

    def close(self):
        """As by its close box."""
        self.focus()
        self.desktop.key("alt+F4")

    def _moving_to(self, x, y):
        left, top, _, _ = self.rect()
        return "mousemove", left + x, top + y

    def move_mouse(self, x, y):
        self.desktop.xdotool(*self._moving_to(x, y))

    def click(self, x, y, button=1, count=1):
        self.desktop.xdotool(*self._moving_to(x, y), "click", "--repeat", count, "--delay", 1, button)

    def drag(self, start, end):
        self.desktop.xdotool(*self._moving_to(*start), "mousedown", 1, *self._moving_to(*end), "mouseup", 1)

    def drag_through(self, *points):
        """Presses at the first point, moves through the others and releases at the last."""
        moves = [word for point in points[1:] for word in self._moving_to(*point)]
        self.desktop.xdotool(*self._moving_to(*points[0]), "mousedown", 1, *moves, "mouseup", 1)

    def drag_holding(self, owner, start, end):
        """As a person drags: the pointer moves on once the press has opened a window of that application, as a menu,
        and rests at the end for longer than a menu takes a release that comes at once for a click."""
        with self.desktop.windows_changing(owner):
            self.desktop.xdotool(*self._moving_to(*start), "mousedown", 1)
        self.desktop.xdotool(*self._moving_to(*end), "sleep", 0.5, "mouseup", 1)

    def pixel(self, x, y):
        """What the screen shows there, as 0xRRGGBB."""
        left, top, _, _ = self.rect()
        crop = ("-crop", f"1x1+{left + x}+{top + y}")
        return int.from_bytes(self.desktop.run("import", "-silent", "-window", "root", *crop, "-depth", 8, "rgb:-"))

    def expect_pixel(self, x, y, color):
        wait_for_value(lambda: f"{self.pixel(x, y):06X}", f"{color:06X}")

    def save_picture(self, path):
        self.desktop.run("import", "-silent", "-window", self.number, path)


class Application:
    """The program, running a stack file. Each line that it writes is one report."""

    def __init__(self, path, arguments, environment, parameters=()):
        self._errors = tempfile.TemporaryFile()
        self.process = subprocess.Popen([PROGRAM, *arguments, path, *parameters], cwd=os.path.dirname(path), env=environment,
                                        stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=self._errors)
        self._reports = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        with self.process.stdout as lines:
            for line in lines:
                self._reports.put(line.decode("mac_roman").rstrip("\n"))
        self._reports.put(None)

    def errors(self):
        return os.pread(self._errors.fileno(), 1 << 20, 0).decode(errors="replace")

    def next_report(self):
        """None when the program has ended, or has nothing to say."""
        try:
            return self._reports.get(timeout=PATIENCE_SECONDS)
        except queue.Empty:
            return None

    def expect(self, *reports):
        """The next reports are exactly these."""
        for index, expected in enumerate(reports):
            report = self.next_report()
            assert report == expected, f"after {reports[:index]} expected {expected!r}, got {report!r}\n{self.errors()}"

    def expect_eventually(self, expected):
        """Passes over other reports, and gives them."""
        passed = []
        while (report := self.next_report()) != expected:
            assert report is not None, f"expected {expected!r}, got only {passed}\n{self.errors()}"
            passed.append(report)
        return passed

    def expect_exit(self, code=0):
        actual = self.process.wait(PATIENCE_SECONDS)
        assert actual == code, f"exit code {actual}, expected {code}\n{self.errors()}"

    def finish(self):
        """Asks it to quit, so that its shut-down is tested too."""
        try:
            if self.process.poll() is None:
                self.process.terminate()
                self.expect_exit()
            assert not re.search("Sanitizer|CRITICAL|WARNING", self.errors()), self.errors()
        finally:
            stop(self.process)
            self._errors.close()


class DesktopTest(unittest.TestCase):
    """The tests of one class share a desktop, which a compositing manager draws if the class says so."""
    composited = False

    @classmethod
    def setUpClass(cls):
        cls.desktop = Desktop(cls.addClassCleanup, cls.composited)

    def run_file(self, path, arguments=(), parameters=(), **environment):
        """Options go before the file, parameters after it, where the script finds them as $2 and on."""
        self.desktop.xdotool("mousemove", 1023, 767)
        application = Application(path, arguments, dict(self.desktop.environment, **environment), parameters)
        self.addCleanup(application.finish)
        return application

    def run_script(self, script, arguments=(), **environment):
        """Runs a script-only stack named "Test", in an empty folder."""
        folder = tempfile.TemporaryDirectory(prefix="norvane-test-")
        self.addCleanup(folder.cleanup)
        path = os.path.join(folder.name, "test.amb")
        with open(path, "w", encoding="utf-8") as file:
            file.write(f'script "Test"\n{script}\n{PRELUDE}')
        return self.run_file(path, arguments, **environment)

    def open_script(self, script, **environment):
        """The same, and gives the application and its window once that has the focus."""
        application = self.run_script(script, **environment)
        window = self.desktop.window("Test", application)
        window.focus()
        return application, window


def reporting(*messages, by_target=False):
    """Handlers that report these messages, each with its first parameter, after the target's name if asked."""
    target = "the short name of the target && " if by_target else ""
    return "".join(f'on {name} p\n   report {target}word 1 to -1 of ("{name}" && p)\nend {name}\n' for name in messages)
