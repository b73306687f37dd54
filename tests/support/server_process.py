"""A server a test starts for itself: its process, a scratch directory that holds its files and
its log, and its end by process id, also when the test fails."""

import os
import shutil
import subprocess
import tempfile


class ServerProcess:
    def __init__(self, prefix):
        self.dir = tempfile.mkdtemp(prefix=prefix)
        os.chmod(self.dir, 0o700)
        self.log = open(os.path.join(self.dir, "server.log"), "w+")
        self.process = None

    def start(self, command, env):
        self.process = subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL,
                                        stdout=self.log, stderr=self.log)

    def log_text(self):
        self.log.seek(0)
        return self.log.read()

    def close(self):
        if self.process and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.log.close()
        shutil.rmtree(self.dir, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
