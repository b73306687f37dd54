"""A server a test starts for itself: its processes, a scratch directory that holds their files
and their log, and their end by process id, also when the test fails or the server cannot
start."""

import os
import shutil
import subprocess
import tempfile

from x_server import wait_for


class ServerProcess:
    def __init__(self, prefix):
        self.dir = tempfile.mkdtemp(prefix=prefix)
        os.chmod(self.dir, 0o700)
        self.log = open(os.path.join(self.dir, "server.log"), "w+")
        self.processes = []

    def start(self, what, command, env, ready, seconds=30):
        """Starts command and waits until ready() holds. If the command is missing, ends first
        or is not ready in time, every process of this server is stopped, the directory
        removed, and the failure raised."""
        try:
            process = subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL,
                                       stdout=self.log, stderr=self.log)
            self.processes.append(process)
            wait_for(what, lambda: process.poll() is not None or ready(), seconds)
            if process.poll() is not None:
                raise RuntimeError(f"{what} ended at start: {self.log_text()}")
        except BaseException:
            self.close()
            raise
        return process

    def log_text(self):
        self.log.seek(0)
        return self.log.read()

    def close(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        self.processes = []
        if not self.log.closed:
            self.log.close()
        shutil.rmtree(self.dir, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
