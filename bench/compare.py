"""Times the programs of bench/programs in Norvane, CPython and Lua: compare.py NORVANE [NAME...]."""
import os
import pathlib
import statistics
import subprocess
import sys
import time

FOLDER = pathlib.Path(__file__).resolve().parent
MINIMUM_RUNS = 5
MINIMUM_SECONDS = 0.5


def run_once(command):
    """Gives the seconds taken and the output."""
    start = time.perf_counter()
    done = subprocess.run(command, stdout=subprocess.PIPE, stdin=subprocess.DEVNULL, check=True, timeout=300)
    return time.perf_counter() - start, done.stdout.strip()


def best_of_each(commands):
    """Runs the commands in turn, round after round, and gives each one's fastest run.

    The machine's speed drifts over seconds; taking turns lets a slow spell fall on every language alike instead of on
    whichever ran through it."""
    runs = [[] for _ in commands]
    while len(runs[0]) < MINIMUM_RUNS or min(sum(seconds for seconds, _ in done) for done in runs) < MINIMUM_SECONDS:
        for command, done in zip(commands, runs):
            done.append(run_once(command))
    return [min(done) for done in runs]


def peak_megabytes(command):
    # GNU time forks from a small process; a child of this one would start with Python's own peak.
    done = subprocess.run(["/usr/bin/time", "-f", "%M", *command], capture_output=True, check=True)
    return int(done.stderr.split()[-1]) / 1024


def compare(norvane, scripts):
    print(f"{'program':20}{'Norvane':>10}{'CPython':>10}{'Lua':>10}{'/CPython':>10}{'/Lua':>8}{'memory':>10}")
    ratios, agreed = [], True
    for script in scripts:
        ours = [norvane, "-u", script]
        commands = [ours, ["/usr/bin/python3", script.with_suffix(".py")]]
        # Lua has no sockets of its own, so a program that needs them has no Lua form.
        if script.with_suffix(".lua").exists():
            commands.append(["lua5.4", script.with_suffix(".lua")])
        times, answers = zip(*best_of_each(commands))
        lua = times[0] / times[2] if len(times) > 2 else None
        ratios.append((times[0] / times[1], lua))
        print(f"{script.stem:20}" + "".join(f"{seconds * 1000:7.0f} ms" for seconds in times)
              + ("" if lua else f"{'-':>10}") + f"{ratios[-1][0]:10.2f}" + (f"{lua:8.2f}" if lua else f"{'-':>8}")
              + f"{peak_megabytes(ours):7.0f} MB", flush=True)
        if len(set(answers)) != 1:
            print(f"  the answers differ: {answers}")
            agreed = False
    python = statistics.geometric_mean([ratio for ratio, _ in ratios])
    with_lua = [ratio for _, ratio in ratios if ratio is not None]
    lua = statistics.geometric_mean(with_lua) if with_lua else float("nan")
    print(f"{'geometric mean':50}{python:10.2f}{lua:8.2f}")
    return agreed


def main(norvane, *names):
    def chosen(folder):
        return [script for script in sorted((FOLDER / folder).glob("*.amb")) if not names or script.stem in names]

    norvane = os.path.abspath(norvane)
    agreed = not chosen("programs") or compare(norvane, chosen("programs"))
    for script in chosen("scaling"):
        print(f"\n{script.stem}", flush=True)
        subprocess.run([norvane, "-u", script], check=True, timeout=600)
    return 0 if agreed else 1


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
