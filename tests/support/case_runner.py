"""Runs one named case of a case file, with a time limit that still lets the case clean up."""

import argparse
import os
import signal

from x_server import Timeout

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
    """Runs the case named on the command line."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    parser.add_argument("--data", required=True)
    parser.add_argument("--shots", required=True)
    parser.add_argument("--interposer", help="the preloaded library that interposer.cpp builds")
    parser.add_argument("--seconds", type=int, default=0,
                        help="give up after this long, still cleaning up (0: never)")
    parser.add_argument("case", choices=sorted(cases))
    args = parser.parse_args()
    args.data = os.path.abspath(args.data)
    args.shot = lambda step: os.path.join(args.shots, f"{args.case}-{step}.png")
    give_up_cleanly(args.seconds)
    cases[args.case](args)
    print(f"{args.case}: passed")
