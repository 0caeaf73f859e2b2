"""Measures what an open window costs while nothing happens: idle_window.py PROGRAM [WIDGET_WRITER]. The aim is under 1%
of a core. With the test widget writer, it also measures a window whose widget showed a web page, once the widget has
gone, since a run that used the browser library should sleep as any other."""
import contextlib
import os
import pathlib
import subprocess
import sys
import tempfile
import time

SECONDS = 5

os.environ["TEST_PROGRAM"] = os.path.abspath(sys.argv[1])
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "tests" / "desktop"))
import harness

AFTER_A_PAGE = """
on setUp
   load extension from file $WIDGET_MODULE
   create widget "Web" as "com.example.browser"
   set the rect of it to 10,10,310,210
   send "showPage" to me in 0 seconds
end setUp

on showPage
   set the pageHtml of widget "Web" to "<p>Shown</p>"
   send "dropPage" to me in 1 second
end showPage

on dropPage
   delete widget "Web"
   report "idle"
end dropPage
"""


def processor_seconds(process):
    threads = pathlib.Path(f"/proc/{process.pid}/task").glob("*/schedstat")
    return sum(int(thread.read_text().split()[0]) for thread in threads) / 1e9


def measure(title, script, **environment):
    with contextlib.ExitStack() as cleanup, tempfile.NamedTemporaryFile("w", suffix=".amb") as file:
        desktop = harness.Desktop(cleanup.callback)
        file.write('script "Idle"\n' + script + harness.PRELUDE)
        file.flush()
        application = harness.Application(file.name, (), dict(desktop.environment, **environment))
        cleanup.callback(application.finish)
        desktop.window("Idle").focus()
        if "report" in script:
            application.expect("idle")
        before = processor_seconds(application.process)
        time.sleep(SECONDS)
        print(f"{title}: {(processor_seconds(application.process) - before) / SECONDS:.3%} of a core")


measure("An idle window", "")
if len(sys.argv) > 2:
    with tempfile.TemporaryDirectory() as folder:
        module = os.path.join(folder, "browser.module")
        subprocess.run([sys.argv[2], module, "browser"], check=True)
        measure("An idle window after a web page", AFTER_A_PAGE, WIDGET_MODULE=module)
