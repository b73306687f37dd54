"""Processes that load the machine beside the show, as a viewer's other programs do."""

import subprocess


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
