"""Runs one named case of a case file, with a time limit that still lets the case clean up, or
lists the file's cases with what ctest needs to register them (--list)."""

import argparse
import os
import signal
import sys
from typing import Callable, NamedTuple

from x_server import Timeout

# A case gives up this long before ctest would kill it, so that it still stops its servers and
# show and removes its folders.
CLEAN_UP_SECONDS = 20


class Case(NamedTuple):
    """A case and how ctest runs it: its time limit in seconds; its label, the stage's own or
    one that runs it on request only; serial, for a case that must run alone; its cost, which
    ctest -j starts first; the Wine prefix it runs in (0: none); whether the show is started
    with the interposer that the command line names."""
    run: Callable
    timeout: int
    label: str
    serial: bool = False
    cost: int = 0
    prefix: int = 0
    interposer: bool = False

    def listing(self):
        """ctest's properties of the case, as --list prints them."""
        fields = [f"TIMEOUT {self.timeout}", f"LABELS {self.label}"]
        if self.serial:
            fields.append("RUN_SERIAL TRUE")
        if self.cost:
            fields.append(f"COST {self.cost}")
        if self.prefix:
            fields.append(f"PREFIX {self.prefix}")
        return " ".join(fields)


def give_up_cleanly(seconds):
    """Turns the case's own time limit and SIGTERM into a failure that unwinds the case, so
    that its show and X server are stopped and its folder removed."""
    def fail(signum, _frame):
        raise Timeout(f"the case ran out of its {seconds} s" if signum == signal.SIGALRM else
                      f"ended by signal {signum}")

    signal.signal(signal.SIGTERM, fail)
    signal.signal(signal.SIGALRM, fail)
    signal.alarm(seconds)


def run(cases):
    """Runs the case named on the command line, or with --list prints each case's name and
    properties on a line of its own."""
    if sys.argv[1:] == ["--list"]:
        for name, case in cases.items():
            print(name, case.listing())
        return 0
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    parser.add_argument("--data", required=True)
    parser.add_argument("--shots", required=True)
    parser.add_argument("--interposer", help="the preloaded library that interposer.cpp builds")
    parser.add_argument("--capture", help="vellmora-capture, for the show's exact frames")
    parser.add_argument("case", choices=sorted(cases))
    args = parser.parse_args()
    case = cases[args.case]
    args.data = os.path.abspath(args.data)
    args.shot = lambda step: os.path.join(args.shots, f"{args.case}-{step}.png")
    if not case.interposer:
        args.interposer = None
    give_up_cleanly(case.timeout - CLEAN_UP_SECONDS)
    case.run(args)
    print(f"{args.case}: passed")
    return 0
