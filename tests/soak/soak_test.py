#!/usr/bin/python3
"""Runs churn.amb, or another script that reports its rounds in the same way, for many rounds, measures the program's
resident memory and open descriptors after each, and fails when either keeps growing once the program has warmed up.

Usage: soak_test.py NORVANE [ROUNDS [SCRIPT [MOST_KIB_PER_THOUSAND_ROUNDS]]]

A round is one connection answered on loopback, twenty messages and a card of seven controls made and deleted; 3,600
rounds are an hour of a program that is busy every second. The test run plays a few hundred. Under the address
sanitizer, whose quarantine holds freed memory back, only the descriptors are judged.
"""
import os
import subprocess
import sys
import time

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "churn.amb")
LEAKS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support", "library_leaks.txt")
DEFAULT_ROUNDS = 1000
# The first part of the run fills the caches and pools that the program keeps; growth is judged after it.
WARM_UP_SHARE = 0.25
# What may still come and go: the allocator's arenas and pages move in steps.
MOST_KIB_PER_THOUSAND_ROUNDS = 256
# Judged on the fewest open in each tenth of the run, since a sample may fall while a sound or a connection is open;
# a descriptor kept per sound or per connection grows by a thousand.
MOST_DESCRIPTORS_PER_THOUSAND_ROUNDS = 4
TIME_LIMIT_SECONDS = 3600
# Fewer samples after the warm-up than this say nothing of growth.
FEWEST_JUDGED_SAMPLES = 10
# How many of the samples the summary shows, evenly spread over the run.
SHOWN_SAMPLES = 10


def sanitized(program):
    linked = subprocess.run(["ldd", program], capture_output=True, text=True).stdout
    return "libasan" in linked or "libtsan" in linked


def resident_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        return next(int(line.split()[1]) for line in status if line.startswith("VmRSS:"))


def descriptors(pid):
    return len(os.listdir(f"/proc/{pid}/fd"))


def slope(samples):
    """The least-squares growth of (round, value) pairs, per thousand rounds."""
    count = len(samples)
    mean_x = sum(x for x, _ in samples) / count
    mean_y = sum(y for _, y in samples) / count
    spread = sum((x - mean_x) ** 2 for x, _ in samples)
    return 1000 * sum((x - mean_x) * (y - mean_y) for x, y in samples) / spread if spread else 0.0


def soak(program, rounds, script=SCRIPT):
    """Gives (round, KiB, descriptors) after each round, and the seconds that the run took."""
    environment = dict(os.environ, SOAK_ROUNDS=str(rounds), LANG="C.UTF-8", TZ="UTC",
                       LSAN_OPTIONS=f"suppressions={LEAKS}:print_suppressions=0")
    started = time.monotonic()
    process = subprocess.Popen([program, "-u", script], env=environment, stdin=subprocess.DEVNULL,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    samples = []
    round_number = 0
    is_running = True
    # A reader that falls behind finds the program ended with rounds still in the pipe: those count, unmeasured.
    for line in process.stdout:
        round_number = int(line.split()[1])
        if not is_running:
            continue
        try:
            samples.append((round_number, resident_kib(process.pid), descriptors(process.pid)))
        except (OSError, StopIteration):
            is_running = False
    errors = process.stderr.read()
    code = process.wait(TIME_LIMIT_SECONDS)
    if code != 0 or "Sanitizer" in errors or round_number < rounds:
        sys.exit(f"the soak ended with {code} after {round_number} of {rounds} rounds:\n{errors}")
    return samples, time.monotonic() - started


def main():
    program = sys.argv[1]
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else DEFAULT_ROUNDS
    samples, seconds = soak(program, rounds, *sys.argv[3:4])
    most_kib = float(sys.argv[4]) if len(sys.argv) > 4 else MOST_KIB_PER_THOUSAND_ROUNDS
    judged = samples[int(len(samples) * WARM_UP_SHARE):]
    if len(judged) < FEWEST_JUDGED_SAMPLES:
        sys.exit(f"only {len(samples)} of {rounds} rounds were measured before the program ended")
    memory = slope([(r, kib) for r, kib, _ in judged])
    window = max(1, len(judged) // 10)
    fewest_open = [min(judged[start:start + window], key=lambda sample: sample[2])
                   for start in range(0, len(judged) - window + 1, window)]
    files = slope([(r, count) for r, _, count in fewest_open])
    first, last = judged[0], judged[-1]
    print(" round  resident KiB  descriptors")
    for round_number, kib, count in samples[::max(1, len(samples) // SHOWN_SAMPLES)] + samples[-1:]:
        print(f"{round_number:6}  {kib:12}  {count:11}")
    print(f"{rounds} rounds in {seconds:.1f} s: resident {first[1]} KiB after round {first[0]}, {last[1]} KiB at the "
          f"end, {memory:+.1f} KiB per 1000 rounds; fewest descriptors open {fewest_open[0][2]} to "
          f"{fewest_open[-1][2]}, {files:+.2f} per 1000 rounds")

    failures = []
    if files > MOST_DESCRIPTORS_PER_THOUSAND_ROUNDS or fewest_open[-1][2] > fewest_open[0][2]:
        failures.append("the open descriptors grow")
    if not sanitized(program) and memory > most_kib:
        failures.append("the resident memory grows")
    sys.exit("; ".join(failures) or None)


if __name__ == "__main__":
    main()
