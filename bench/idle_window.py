"""Measures what an open window costs while nothing happens: idle_window.py PROGRAM. The aim is under 1% of a core."""
import contextlib
import os
import pathlib
import sys
import tempfile
import time

SECONDS = 5

os.environ["TEST_PROGRAM"] = os.path.abspath(sys.argv[1])
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "tests" / "desktop"))
import harness


def processor_seconds(process):
    threads = pathlib.Path(f"/proc/{process.pid}/task").glob("*/schedstat")
    return sum(int(thread.read_text().split()[0]) for thread in threads) / 1e9


with contextlib.ExitStack() as cleanup, tempfile.NamedTemporaryFile("w", suffix=".amb") as script:
    desktop = harness.Desktop(cleanup.callback)
    script.write('script "Idle"\n' + harness.PRELUDE)
    script.flush()
    application = harness.Application(script.name, (), desktop.environment)
    cleanup.callback(application.finish)
    desktop.window("Idle").focus()

    before = processor_seconds(application.process)
    time.sleep(SECONDS)
    print(f"An idle window: {(processor_seconds(application.process) - before) / SECONDS:.3%} of a core")
