#!/usr/bin/python3
"""The real show with one data file damaged at a time, run through the capture tool's check:
fault_matrix.py --tool PATH --data DIR [--step MS] [--timeout S] [--jobs N]

Every file of data/ is in turn missing, cut to half its length, and replaced by random bytes of
its own length (seeded by its name, so every run damages it alike). The show either stops at
the part that loads the file, with status 1 and one line on standard error naming it, or, where
the damaged file is still one its loader accepts, runs to its end with status 0. Never a signal,
never a hang."""

import argparse
import concurrent.futures
import os
import random
import subprocess
import sys
import tempfile

DAMAGES = {
    "missing": lambda raw, name: None,
    "truncated": lambda raw, name: raw[:len(raw) // 2],
    "garbage": lambda raw, name: random.Random("garbage " + name).randbytes(len(raw)),
}

# What each loader makes of each damage: "stops" or "runs".
# - Bitmaps: random bytes never start with "BM" for these seeds, and a half file lacks rows.
# - The font: the seeded header has a cell wider than the atlas; a half file lacks atlas bytes.
# - Models: the seeded counts ask for 0.7 to 2.1 MB of vertices and faces, far more than the
#   file holds, and a half file lacks faces.
# - The heightmap: any 4096 bytes are a landscape, so random heights run; half of it is short.
# - The music is the desktop host's alone: the check never opens it, so the show runs.
EXPECTED = {
    ".bmp": {"missing": "stops", "truncated": "stops", "garbage": "stops"},
    ".sff": {"missing": "stops", "truncated": "stops", "garbage": "stops"},
    ".mod": {"missing": "stops", "truncated": "stops", "garbage": "stops"},
    ".raw": {"missing": "stops", "truncated": "stops", "garbage": "runs"},
    ".mp3": {"missing": "runs", "truncated": "runs", "garbage": "runs"},
}


def damaged_show(data, name, damage):
    """A working folder whose data/ links to every real file but name, which is damaged."""
    root = tempfile.mkdtemp(prefix="vellmora-fault-")
    os.mkdir(os.path.join(root, "data"))
    for other in os.listdir(data):
        if other.startswith("."):
            continue
        target = os.path.join(root, "data", other)
        if other != name:
            os.symlink(os.path.join(data, other), target)
            continue
        with open(os.path.join(data, name), "rb") as f:
            content = DAMAGES[damage](f.read(), name)
        if content is not None:
            with open(target, "wb") as f:
                f.write(content)
    return root


def run_case(args, name, damage):
    """(passed, what happened)"""
    expected = EXPECTED[os.path.splitext(name)[1]][damage]
    root = damaged_show(args.data, name, damage)
    try:
        run = subprocess.run([args.tool, "check", "--step", str(args.step)], cwd=root,
                             capture_output=True, text=True, timeout=args.timeout)
    except subprocess.TimeoutExpired:
        return False, f"hang: no end after {args.timeout} s"
    finally:
        subprocess.run(["rm", "-rf", root], check=True)
    if run.returncode < 0:
        return False, f"signal {-run.returncode}: {run.stderr.strip()[-400:]}"
    lines = run.stderr.splitlines()
    if expected == "stops":
        # A missing file is also named with the folder it was looked for in and the reason.
        opened = [f"cannot open data/{name} in {root}: No such file or directory"]
        named = (opened if damage == "missing" else []) + [f"cannot load data/{name}"]
        passed = run.returncode == 1 and len(lines) == len(named) and \
            all(line.endswith(want) for line, want in zip(lines, named))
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


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tool", required=True)
    parser.add_argument("--data", required=True)
    parser.add_argument("--step", type=int, default=1000)
    parser.add_argument("--timeout", type=int, default=300)
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    args = parser.parse_args()
    args.data = os.path.realpath(args.data)
    args.tool = os.path.realpath(args.tool)

    # The generator's own stamps are hidden files; the show reads none of them.
    files = sorted(name for name in os.listdir(args.data) if not name.startswith("."))
    unknown = [name for name in files if os.path.splitext(name)[1] not in EXPECTED]
    if len(files) != 19 or unknown:
        print(f"expected the 19 data files of the show, found {len(files)}: {files}")
        return 1
    cases = [(name, damage) for name in files for damage in DAMAGES]
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        results = list(pool.map(lambda case: run_case(args, *case), cases))

    width = max(len(name) for name in files)
    for (name, damage), (passed, happened) in zip(cases, results):
        print(f"{'ok  ' if passed else 'FAIL'} {name:<{width}} {damage:<9} {happened}")
    passed = sum(1 for ok, _ in results if ok)
    print(f"faults tried: {len(cases)}, passed: {passed}")
    return 0 if passed == len(cases) else 1


if __name__ == "__main__":
    sys.exit(main())
