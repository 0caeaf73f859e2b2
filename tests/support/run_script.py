"""Runs one script test: run_script.py PROGRAM SCRIPT. See tests/scripts/README.md."""
import os
import re
import shlex
import subprocess
import sys
import tempfile

TIME_LIMIT_SECONDS = 120
# How many times slower than the optimised program this build runs, as under the sanitizers.
SLOWDOWN = float(os.environ.get("NORVANE_TEST_SLOWDOWN", 1))
# What libraries keep until the process ends, which the leak check is not to count.
LEAKS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "library_leaks.txt")
DIRECTIVE = re.compile(r"-- (expect|expect error|expect exit|arguments|environment): ?(.*)$")


def read_directives(script):
    """Maps each kind of directive to its (line number, text) pairs."""
    directives = {kind: [] for kind in ("expect", "expect error", "expect exit", "arguments", "environment")}
    with open(script, encoding="utf-8", errors="replace", newline="\n") as lines:
        for number, line in enumerate(lines, 1):
            if found := DIRECTIVE.search(line.rstrip("\n")):
                directives[found[1]].append((number, found[2].replace("\\t", "\t")))
    return directives


def run(program, script, directives):
    """Gives the exit code (None when the time ran out), standard output and standard error."""
    arguments = [word for _, text in directives["arguments"] for word in shlex.split(text)]
    with tempfile.TemporaryDirectory(prefix="norvane-test-") as folder:
        folder = os.path.realpath(folder)
        environment = dict(os.environ, TZ="UTC", LANG="C.UTF-8", TEST_FOLDER=folder, TEST_PROGRAM=program,
                           TEST_DATA=os.path.join(os.path.dirname(script), "data"),
                           LSAN_OPTIONS=f"suppressions={LEAKS}:print_suppressions=0")
        environment.pop("LC_ALL", None)
        environment.update(text.split("=", 1) for _, text in directives["environment"])
        try:
            done = subprocess.run([program, "-u", script, *arguments], cwd=folder, env=environment,
                                  stdin=subprocess.DEVNULL, capture_output=True,
                                  timeout=float(os.environ.get("NORVANE_TEST_SECONDS", TIME_LIMIT_SECONDS * SLOWDOWN)))
            code, output, errors = done.returncode, done.stdout, done.stderr
        except subprocess.TimeoutExpired as expired:
            code, output, errors = None, expired.stdout or b"", expired.stderr or b""
    return code, output.decode(errors="replace"), errors.decode(errors="replace")


def find_failures(script, directives, code, output, errors):
    lines = output.removesuffix("\n").split("\n") if output else []
    for index, (number, expected) in enumerate(directives["expect"]):
        if index >= len(lines):
            yield f"{script}:{number}: expected {expected!r}, but the output had ended"
            break
        if lines[index] != expected:
            yield f"{script}:{number}: expected {expected!r}, got {lines[index]!r}"
    for line in lines[len(directives["expect"]):]:
        yield f"{script}: unexpected output {line!r}"

    for number, expected in directives["expect error"]:
        if expected not in errors:
            yield f"{script}:{number}: standard error lacks {expected!r}: {errors!r}"
    if errors and (not directives["expect error"] or "Sanitizer" in errors):
        yield f"{script}: standard error:\n{errors}"

    expected_code = int(directives["expect exit"][0][1]) if directives["expect exit"] else 0
    if code is None:
        yield f"{script}: did not quit"
    elif code != expected_code:
        yield f"{script}: exit code {code}, expected {expected_code}"


def main(program, script):
    program, script = os.path.abspath(program), os.path.abspath(script)
    directives = read_directives(script)
    failures = list(find_failures(os.path.relpath(script), directives, *run(program, script, directives)))
    print("\n".join(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
