#!/usr/bin/python3
"""The browser show heard and seen from outside, as the desktop cases hear and see the native
show: Chromium with a window on an X server of the case's own, its sound played into a
PulseAudio null sink of the case's own, both recorded by one ffmpeg.
web_cases.py --binary CHROMIUM --data SITE --shots DIR CASE, or --list"""

import contextlib
import os
import re
import subprocess
import sys
import tempfile
import time

import numpy

from case_runner import Case, run
from recording import RATE, Recording, decode, silent_gaps, where_heard
from server_process import ServerProcess
from screen import shows_orbit
from show_facts import PICTURE
from sound_server import PulseAudio
from sync_offsets import recorded
from x_server import Frame, XServer, start_child, stop_child, wait_for

# Chromium keeps a window a pixel short of a screen of its own size: the screen is larger, and
# the window, and the canvas in it, fill its top-left 640 x 480.
SCREEN = (800, 600)
SESSION = os.path.join(os.path.dirname(os.path.abspath(__file__)), "browser_session.mjs")
# The music's moments looked for in the recording, and how far each may lie from where the
# music's own clock puts it; the longest silent gap allowed in the music heard.
MUSIC_MOMENTS_MS = (0, 3000, 6000, 9000, 12000)
LARGEST_DRIFT_MS = 20
LONGEST_GAP_MS = 20


class Site(ServerProcess):
    """The site on 127.0.0.1, on a port the system picks, by Python's static server."""

    def __init__(self, directory):
        super().__init__("vellmora-site-")
        self.start("the static server", ["python3", "-u", "-m", "http.server", "--bind",
                                         "127.0.0.1", "--directory", directory, "0"],
                   os.environ, self.port)
        self.url = f"http://127.0.0.1:{self.port()}/"

    def port(self):
        found = re.search(r"Serving HTTP on \S+ port (\d+)", self.log_text())
        return found and found.group(1)


def picture(x):
    """The screen's top-left 640 x 480, where the show's canvas lies."""
    screen = x.grab()
    width, height = PICTURE
    return Frame(width, height, bytearray().join(
        screen.rgb[3 * y * screen.width:3 * (y * screen.width + width)] for y in range(height)))


@contextlib.contextmanager
def browser_playing(args, x, sound, site):
    """Chromium on x with its sound on sound's sink, the show playing from the page's question
    answered No; closed at the end of the with-block."""
    env = sound.env(dict(os.environ, DISPLAY=x.name, VELLMORA_CHROMIUM=args.binary))
    session = start_child(["node", SESSION, site.url], env=env, stdin=subprocess.PIPE,
                          stdout=subprocess.PIPE, text=True)
    try:
        line = session.stdout.readline().strip()
        assert line == "playing", f"the browser did not play the show: {line!r}"
        yield session
        session.stdin.close()
        assert session.stdout.readline().strip() == "stopped", "the browser did not close"
        assert session.wait(30) == 0
    finally:
        stop_child(session)


def case_music_heard(args):
    """The music as the sink heard it from Chromium: each of its moments at 3 s steps found
    where the music's own clock puts it after its start, within 20 ms, and no silent gap over
    20 ms in it."""
    last_s = MUSIC_MOMENTS_MS[-1] / 1000 + 3
    with PulseAudio() as sound, XServer(*SCREEN) as x, Site(args.data) as site, \
            tempfile.TemporaryDirectory(prefix="vellmora-recording-") as directory:
        with Recording(x, sound, directory) as recording:
            time.sleep(3)  # the monitor delivers its first sound a second or two in
            with browser_playing(args, x, sound, site):
                time.sleep(last_s)
        time_of, heard = recording.sound()
    music = decode(os.path.join(args.data, "music.mp3"), RATE)
    at = {ms: where_heard(heard, time_of, music, ms) for ms in MUSIC_MOMENTS_MS}
    drifts = {ms: (at[ms] - at[0]) * 1000 - ms for ms in MUSIC_MOMENTS_MS}
    first = int(numpy.searchsorted([time_of(i) for i in range(0, len(heard), RATE // 100)],
                                   at[0])) * (RATE // 100)
    last = first + int(MUSIC_MOMENTS_MS[-1] * RATE / 1000)
    gaps = silent_gaps(heard, first + RATE // 2, last)
    print("the music's moments heard against its own clock: " +
          ", ".join(f"{ms / 1000:g} s {drift:+.1f} ms" for ms, drift in drifts.items()))
    print(f"silent gaps: {len(gaps)}, the longest {max(gaps, default=0):.0f} ms")
    assert all(abs(d) <= LARGEST_DRIFT_MS for d in drifts.values()), drifts
    assert max(gaps, default=0) <= LONGEST_GAP_MS, gaps


def case_sync(args):
    """The logo's fade-in against the music's start, and the intro's end and the orbit part's
    first frame against the music at 7 s, recorded from the screen and the sink: printed,
    failing beyond 60 ms."""
    with PulseAudio() as sound, XServer(*SCREEN) as x, Site(args.data) as site, \
            recorded(x, sound, args.data) as sync:
        with browser_playing(args, x, sound, site):
            sync.shown_at = time.time()
            frame = wait_for("the orbit part", lambda: (lambda f: f if shows_orbit(f) else None)(
                picture(x)), 60, pause=0.5)
            frame.save_png(args.shot("orbit"))
            time.sleep(1)  # a busy machine records the orbit's fade-in late
    print(f"silent gaps: {len(sync.gaps)}, the longest {max(sync.gaps, default=0):.0f} ms; "
          f"new pictures recorded: {sync.pictures_per_second:.0f} a second")
    sync.print_figures()
    sync.check("logo fade-in vs music start", "intro's end vs music at 7 s",
               "orbit's first frame vs music at 7 s")


def web_case(case):
    """Each runs alone: the timing would suffer from a case beside it."""
    return Case(case, 150, "web", serial=True)


CASES = {
    "music-heard": web_case(case_music_heard),
    "sync": web_case(case_sync),
}


if __name__ == "__main__":
    sys.exit(run(CASES))
