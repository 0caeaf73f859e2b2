"""Measures how long the program takes from its start to a window on the screen: window_start.py PROGRAM [RUNS]. It
watches the X server for the window of the stack to be mapped, under the window manager of the desktop tests."""
import contextlib
import ctypes
import ctypes.util
import os
import pathlib
import select
import statistics
import subprocess
import sys
import tempfile
import time

os.environ["TEST_PROGRAM"] = os.path.abspath(sys.argv[1])
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "tests" / "desktop"))
import harness

RUNS = int(sys.argv[2]) if len(sys.argv) > 2 else 10
TITLE = b"Shown"
MAP_NOTIFY = 19
SUBSTRUCTURE_NOTIFY = 1 << 19

x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
x11.XPending.argtypes = [ctypes.c_void_p]
x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
x11.XConnectionNumber.argtypes = [ctypes.c_void_p]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
x11.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_char_p)]
x11.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                           ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                           ctypes.POINTER(ctypes.c_uint)]
x11.XFree.argtypes = [ctypes.c_void_p]


class MapEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("event", ctypes.c_ulong), ("window", ctypes.c_ulong),
                ("override_redirect", ctypes.c_int), ("pad", ctypes.c_long * 24)]


def is_titled(display, window, depth=0):
    """Whether the window, or one inside it (the window manager's frame holds the program's), bears the title."""
    name = ctypes.c_char_p()
    if x11.XFetchName(display, window, ctypes.byref(name)) and name.value:
        titled = name.value.startswith(TITLE)
        x11.XFree(name)
        if titled:
            return True
    root, parent, children, count = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
    if depth > 2 or not x11.XQueryTree(display, window, ctypes.byref(root), ctypes.byref(parent),
                                       ctypes.byref(children), ctypes.byref(count)):
        return False
    inside = [children[index] for index in range(count.value)]
    if children:
        x11.XFree(children)
    return any(is_titled(display, child, depth + 1) for child in inside)


def seconds_to_window(desktop, path):
    display = x11.XOpenDisplay(desktop.environment["DISPLAY"].encode())
    try:
        x11.XSelectInput(display, x11.XDefaultRootWindow(display), SUBSTRUCTURE_NOTIFY)
        x11.XFlush(display)
        event = MapEvent()
        start = time.perf_counter()
        program = subprocess.Popen([harness.PROGRAM, path], cwd=os.path.dirname(path), env=desktop.environment,
                                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            while time.perf_counter() - start < harness.PATIENCE_SECONDS:
                while x11.XPending(display):
                    x11.XNextEvent(display, ctypes.byref(event))
                    if event.type == MAP_NOTIFY and is_titled(display, event.window):
                        return time.perf_counter() - start
                select.select([x11.XConnectionNumber(display)], [], [], 0.05)
            raise AssertionError("no window was shown")
        finally:
            program.terminate()
            program.wait()
    finally:
        x11.XCloseDisplay(display)


with contextlib.ExitStack() as cleanup, tempfile.TemporaryDirectory() as folder:
    desktop = harness.Desktop(cleanup.callback)
    path = os.path.join(folder, "shown.amb")
    with open(path, "w") as file:
        file.write('script "Shown"\non startUp\n   set the visible of me to true\nend startUp\n')
    seconds_to_window(desktop, path)  # The first run reads the libraries from the disk.
    times = sorted(seconds_to_window(desktop, path) for _ in range(RUNS))
    print(f"Start to a mapped window: {times[0] * 1000:.0f} ms at best, {statistics.median(times) * 1000:.0f} ms "
          f"in the middle of {RUNS} runs")
