#!/usr/bin/python3
"""The real show with one data file damaged at a time, run through the capture tool's check:
fault_matrix.py --tool PATH --data DIR [--step MS] [--budget S] [--jobs N]

Every file of data/ is in turn missing, cut to half its length, and replaced by random bytes of
its own length (seeded by its name, so every run damages it alike). The show either stops at
the part that loads the file, with status 1 and one line on standard error naming it, or, where
the damaged file is still one its loader accepts, runs to its end with status 0. Never a signal,
never a hang. Each row is printed as its run ends; all runs share one time budget, and each
may take a few times its share of it."""

import argparse
import concurrent.futures
import os
import subprocess
import statistics
import sys
import tempfile
import time

from damages import DAMAGES, damage_file
from show_facts import DATA_FILES

# What each loader makes of each damage: "stops" or "runs"; "n/a" where the check opens no such
# file, so that the run could not fail.
# - Bitmaps: random bytes never start with "BM" for these seeds, and a half file lacks rows.
# - The font: the seeded header has a cell wider than the atlas; a half file lacks atlas bytes.
# - Models: the seeded counts ask for 0.7 to 2.1 MB of vertices and faces, far more than the
#   file holds, and a half file lacks faces.
# - The heightmap: any 4096 bytes are a landscape, so random heights run; half of it is short.
# - The music is the desktop host's alone: the check never opens it. The end-to-end cases damage
#   it under the real player.
EXPECTED = {
    ".bmp": {"missing": "stops", "truncated": "stops", "garbage": "stops"},
    ".sff": {"missing": "stops", "truncated": "stops", "garbage": "stops"},
    ".mod": {"missing": "stops", "truncated": "stops", "garbage": "stops"},
    ".raw": {"missing": "stops", "truncated": "stops", "garbage": "runs"},
    ".mp3": {"missing": "n/a", "truncated": "n/a", "garbage": "n/a"},
}


def damaged_show(data, name, damage):
    """A working folder whose data/ links to every real file but name, which is damaged."""
    root = tempfile.mkdtemp(prefix="vellmora-fault-")
    os.mkdir(os.path.join(root, "data"))
    for other in os.listdir(data):
        if other.startswith("."):
            continue
        target = os.path.join(root, "data", other)
        os.symlink(os.path.join(data, other), target)
        if other == name:
            damage_file(target, damage)
    return root


def expectation(name, damage):
    return EXPECTED[os.path.splitext(name)[1]][damage]


def run_case(args, name, damage, deadline):
    """(passed, what happened)"""
    expected = expectation(name, damage)
    timeout = min(args.timeout, deadline - time.monotonic())
    if timeout <= 0:
        return False, "not run: the matrix's time budget ran out"
    root = damaged_show(args.data, name, damage)
    try:
        # The run dies with the matrix, even when ctest kills the matrix at its time limit.
        run = subprocess.run(["setpriv", "--pdeathsig", "KILL", "--", args.tool, "check",
                              "--step", str(args.step)], cwd=root,
                             capture_output=True, text=True, timeout=timeout)
    except subprocess.TimeoutExpired:
        return False, f"hang: no end after {timeout:.0f} s"
    finally:
        subprocess.run(["rm", "-rf", root], check=True)
    if run.returncode < 0:
        return False, f"signal {-run.returncode}: {run.stderr.strip()[-400:]}"
    lines = run.stderr.splitlines()
    if expected == "stops":
        # A missing file is also named with the folder it was looked for in and the reason; the
        # bitmap loader adds its reason to the last line.
        opened = [f"cannot open data/{name} in {root}: No such file or directory"]
        named = (opened if damage == "missing" else []) + [f"cannot load data/{name}"]
        passed = run.returncode == 1 and len(lines) == len(named) and \
            all(want in line for line, want in zip(lines, named))
    else:
        passed = run.returncode == 0 and not lines
    happened = f"status {run.returncode}" + (f", {lines[0]}" if len(lines) == 1 else
                                             f", {len(lines)} lines on stderr" if lines else "")
    if not passed:
        want = "stop naming the file" if expected == "stops" else "run to its end"
        happened += f"; expected the show to {want}"
        if run.stderr:
            happened += "\n" + run.stderr[-2000:].rstrip()
    return passed, happened


def timed(function, *args):
    """function(*args) and the seconds it took."""
    start = time.monotonic()
    result = function(*args)
    return result, time.monotonic() - start


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tool", required=True)
    parser.add_argument("--data", required=True)
    parser.add_argument("--step", type=int, default=1000)
    parser.add_argument("--budget", type=int, default=600,
                        help="seconds for all the runs together")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    args = parser.parse_args()
    args.data = os.path.realpath(args.data)
    args.tool = os.path.realpath(args.tool)

    # The generator's own stamps are hidden files; the show reads none of them.
    files = sorted(name for name in os.listdir(args.data) if not name.startswith("."))
    unknown = [name for name in files if os.path.splitext(name)[1] not in EXPECTED]
    if files != sorted(DATA_FILES) or unknown:
        print(f"expected the data files of the show, {sorted(DATA_FILES)}, found {files}")
        return 1
    cases = [(name, damage) for name in files for damage in DAMAGES]
    runs = [case for case in cases if expectation(*case) != "n/a"]
    # A run counts as a hang once it has taken three times its share of the budget.
    args.timeout = min(args.budget, 3 * args.budget * args.jobs // len(runs))
    print(f"{len(runs)} runs on {args.jobs} jobs, {args.budget} s for all, at most "
          f"{args.timeout} s each", flush=True)

    width = max(len(name) for name in files)

    def row(mark, name, damage, happened):
        print(f"{mark} {name:<{width}} {damage:<9} {happened}", flush=True)

    for name, damage in cases:
        if (name, damage) not in runs:
            row("n/a ", name, damage, "not opened by the check")
    start = time.monotonic()
    deadline = start + args.budget
    results = []
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        futures = {pool.submit(timed, run_case, args, name, damage, deadline): (name, damage)
                   for name, damage in runs}
        for future in concurrent.futures.as_completed(futures):
            (passed, happened), seconds = future.result()
            results.append((passed, seconds))
            row("ok  " if passed else "FAIL", *futures[future], f"{happened} ({seconds:.1f} s)")
    passed = sum(1 for ok, _ in results if ok)
    print(f"faults tried: {len(runs)}, passed: {passed}, not applicable: "
          f"{len(cases) - len(runs)}; {time.monotonic() - start:.0f} s in all, a run's median "
          f"{statistics.median(seconds for _, seconds in results):.1f} s, its longest "
          f"{max(seconds for _, seconds in results):.1f} s")
    return 0 if passed == len(runs) else 1


if __name__ == "__main__":
    sys.exit(main())
