"""Processes that load the machine beside the show, as a viewer's other programs do, and the
load that a timing case measured the show under."""

import contextlib
import os
import subprocess
import time


class BusyLoops:
    """Processes that keep a core each busy, beside the show."""

    def __init__(self, count):
        self.processes = [subprocess.Popen(["sh", "-c", "while :; do :; done"])
                          for _ in range(count)]

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        for process in self.processes:
            process.kill()
            process.wait()


def cpu_seconds(pid):
    """The CPU time a process has used so far, its threads included."""
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


class ShowLoad:
    """The show's share of a core from the moment it is made, and the machine's load average,
    printed: a timing figure says little without the load that it was taken under."""

    def __init__(self, show):
        self.process = show.process
        self.since, self.cpu_since = time.time(), cpu_seconds(self.process.pid)
        self.taken = False

    def take(self):
        """Prints the load now; the show's CPU use only while the show still runs."""
        self.taken = True
        cpu = "not measured, the show had ended"
        if self.process.poll() is None:
            share = (cpu_seconds(self.process.pid) - self.cpu_since) / (time.time() - self.since)
            cpu = f"{share * 100:.0f} % of a core"
        print(f"the show's CPU use: {cpu}, load average {os.getloadavg()[0]:.1f}", flush=True)


@contextlib.contextmanager
def timing(show):
    """A ShowLoad of the show from now on, for a timing case to take just before it ends the
    show; if the case fails before that, the load is taken when it fails."""
    load = ShowLoad(show)
    try:
        yield load
    except BaseException:
        if not load.taken:
            load.take()
        raise
