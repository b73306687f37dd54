"""The show as a process of a test's own: vellmora started in a scratch directory with the
data it is given, its output kept, and everything removed again."""

import os
import shutil
import subprocess
import tempfile
import time

from damages import damage_file
from x_server import start_child

# The show's music in these cases: a tone, short so that it ends during the intro.
TONE_HZ = 440
TONE_SECONDS = 3


def make_tone(path):
    subprocess.run(["ffmpeg", "-loglevel", "error", "-y", "-f", "lavfi",
                    "-i", f"sine=frequency={TONE_HZ}:duration={TONE_SECONDS}", "-c:a", "libmp3lame",
                    path], check=True, timeout=60)


class Show:
    """vellmora started with options in a scratch directory whose data/ holds the generated
    data files and, as data/music.mp3, a short tone of the test's own unless tone is false;
    damaged maps file names to damages.DAMAGES. Without data, the directory is empty. With
    args.interposer, the library that interposer.cpp builds is preloaded into the show: failing
    names the call of SDL or SDL_mixer it makes fail. env holds further environment settings,
    applied last."""

    # The start of the scratch directory's name.
    dir_prefix = "vellmora-e2e-"

    def __init__(self, args, display=None, damaged=None, audio_driver="dummy",
                 video_driver=None, failing=None, tone=True, env=None, options=(),
                 with_data=True):
        self.dir = tempfile.mkdtemp(prefix=self.dir_prefix)
        self.output = None
        self.errors = None
        self.process = None
        try:
            if with_data:
                self._make_data(args, damaged or {}, tone)
            self._start(args, display, audio_driver, video_driver, failing, env or {}, options)
        except BaseException:
            self._clean_up()
            raise

    def _make_data(self, args, damaged, tone):
        data = os.path.join(self.dir, "data")
        os.mkdir(data)
        for name in os.listdir(args.data):
            if not (tone and name == "music.mp3") and not name.startswith("."):
                os.symlink(os.path.join(args.data, name), os.path.join(data, name))
        if tone:
            make_tone(os.path.join(data, "music.mp3"))
        for name, damage in damaged.items():
            damage_file(os.path.join(data, name), damage)

    def _start(self, args, display, audio_driver, video_driver, failing, extra_env, options):
        env = dict(os.environ, SDL_AUDIODRIVER=audio_driver)
        env.pop("WAYLAND_DISPLAY", None)  # the test's own X server, or no display at all
        env.pop("DISPLAY", None)
        if display:
            env["DISPLAY"] = display
        if video_driver:
            env["SDL_VIDEODRIVER"] = video_driver
        self.call_log_path = os.path.join(self.dir, "calls.txt")
        if getattr(args, "interposer", None):
            env["LD_PRELOAD"] = args.interposer
            env["INTERPOSED_CALL_LOG"] = self.call_log_path
        if failing:
            assert "LD_PRELOAD" in env, "a failing call needs the interposer"
            env["INTERPOSED_FAILING_CALL"] = failing
        env.update(extra_env)
        self._launch([args.binary, *options], env)

    def _launch(self, command, env):
        """Starts the command in the show's folder, its output kept."""
        self.output = open(os.path.join(self.dir, "stdout.txt"), "w+")
        self.errors = open(os.path.join(self.dir, "stderr.txt"), "w+")
        self.before = set(os.listdir(self.dir))
        self.started = time.monotonic()
        self.process = start_child(command, cwd=self.dir, env=env, stdin=subprocess.DEVNULL,
                                   stdout=self.output, stderr=self.errors)

    def wait(self, seconds=60):
        """The exit status, once the process has ended."""
        return self.process.wait(timeout=seconds)

    def stderr_lines(self):
        self.errors.seek(0)
        return self.errors.read().splitlines()

    def stdout_lines(self):
        self.output.seek(0)
        return self.output.read().splitlines()

    def written(self):
        """What the show wrote into its folder: anything but what was there before it started."""
        return sorted(set(os.listdir(self.dir)) - self.before)

    def __enter__(self):
        return self

    def calls(self):
        """The lines the interposer wrote: one each time the display got its mode back."""
        if not os.path.exists(self.call_log_path):
            return []
        with open(self.call_log_path) as log:
            return log.read().splitlines()

    def __exit__(self, *exc):
        self._clean_up()

    def _clean_up(self):
        if self.process and self.process.poll() is None:
            self.process.kill()
            self.process.wait(timeout=10)
        for log in (self.output, self.errors):
            if log:
                log.close()
        shutil.rmtree(self.dir)
