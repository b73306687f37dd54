"""How far the picture and the music as heard lie apart in a recording of both, made while the
show plays from its window's appearance past the orbit part's fade-in."""

import contextlib
import os
import tempfile
import time

import numpy

from busy_loops import timing
from recording import RATE, Recording, decode, ramp_zero, silent_gaps, where_heard
from screen import shows_orbit
from show_facts import PART_LENGTH_MS
from x_server import wait_for

# Picture and sound may be this far apart before a case fails: on a shared, busy machine a
# recording's timing wanders by tens of milliseconds, so the figures printed say more.
LARGEST_OFFSET_MS = 60
INTRO_MS = PART_LENGTH_MS["intro"]
LOGO_ROWS, LOGO_COLUMNS = slice(44, 76), slice(16, 144)  # the logo quad in the small picture


def offsets(recording, music_path, shown_at, shortest_gap_ms=3):
    """The picture's moments against the music's, in ms (positive: the picture is late): the
    logo's fade-in against the music's start, the end of the intro's fade-out and the orbit
    part's first frame against the music at 7 s. Also the lengths (ms) of the silent gaps of
    shortest_gap_ms or longer in the music heard."""
    times, frames = recording.frames()
    # Each picture by the first grab that shows it: a busy machine shows each for several
    # grabs, and the later ones only say how long it stayed.
    changed = numpy.concatenate(([True], numpy.any(frames[1:] != frames[:-1], axis=(1, 2))))
    times, frames = times[changed], frames[changed]
    logo = frames[:, LOGO_ROWS, LOGO_COLUMNS].mean(axis=(1, 2))
    whole = frames.mean(axis=(1, 2))
    intro_seconds = (times > shown_at) & (times < shown_at + 6)
    # The show's first frame is black: the intro's fade-in begins there.
    dark = times[(times >= shown_at - 0.5) & (whole < 1)]
    assert len(dark), "the show never showed its black first frame"
    intro = (times >= dark[0]) & (times < dark[0] + 5)
    full = numpy.percentile(logo[intro], 95)
    fade_in = ramp_zero(times[intro], logo[intro], True, full)
    # The intro's fade-out ends in black; the orbit part follows once it has loaded.
    black = times[(times > fade_in + 6) & (logo < 0.03 * full)]
    assert len(black), "the intro never faded out"
    ending = (times > fade_in + 4) & (times <= black[0])
    fade_out = ramp_zero(times[ending], logo[ending], False, full)
    settled = (times > black[0] + 2.2) & (times < black[0] + 3)
    assert settled.any(), "the recording ends before the orbit part's fade-in"
    orbit = (times >= black[0] - 0.05) & (times < black[0] + 3)
    orbit_in = ramp_zero(times[orbit], whole[orbit], True, numpy.median(whole[settled]))

    time_of, heard = recording.sound()
    music = decode(music_path, RATE)
    music_start = where_heard(heard, time_of, music, 0)
    music_7s = where_heard(heard, time_of, music, INTRO_MS)
    first = int(numpy.searchsorted([time_of(i) for i in range(0, len(heard), RATE // 100)],
                                   music_start)) * (RATE // 100)
    gaps = silent_gaps(heard, first + RATE // 2, len(heard) - RATE // 2, shortest_gap_ms)
    pictures_per_second = intro_seconds.sum() / 6
    return {
        "logo fade-in vs music start": (fade_in - music_start) * 1000,
        "intro's end vs music at 7 s": (fade_out - music_7s) * 1000,
        "orbit's first frame vs music at 7 s": (orbit_in - music_7s) * 1000,
        "music heard at 7 s after its start": (music_7s - music_start) * 1000,
    }, gaps, pictures_per_second


class SyncRun:
    """A show played with its picture and sound recorded; once the recording has stopped, the
    offsets between them: figures, gaps and pictures_per_second as offsets() gives them."""

    def __init__(self):
        self.shown_at = self.show = self.load = None
        self.figures = self.gaps = self.pictures_per_second = None

    @contextlib.contextmanager
    def shown(self, show):
        """Marks the moment the show's window is up, from which its picture and sound are
        looked for, and measures the show's load from there."""
        self.shown_at, self.show = time.time(), show
        with timing(show) as self.load:
            yield

    def play_past_orbit(self, x, window, played_s=0):
        """Lets the show play until the orbit part has faded in, and a second more (a busy
        machine gets there late), or for played_s seconds from its window's appearance if
        that is later; takes its load; Escape on window then ends it with 0."""
        wait_for("the orbit part", lambda: shows_orbit(x.grab()), 60, pause=0.5)
        time.sleep(max(1, self.shown_at + played_s - time.time()))
        self.load.take()
        x.press(window, "Escape")
        assert self.show.wait() == 0, self.show.stderr_lines()

    def print_figures(self):
        for name, ms in self.figures.items():
            print(f"  {name}: {ms:+.1f} ms")

    def check(self, *names):
        """The offsets named, each within LARGEST_OFFSET_MS."""
        for name in names:
            assert abs(self.figures[name]) <= LARGEST_OFFSET_MS, \
                f"{name}: {self.figures[name]:+.1f} ms"


@contextlib.contextmanager
def recorded(x, sound, data, shortest_gap_ms=3):
    """The X server's screen and the sound server's sink recorded from before the show starts,
    for a SyncRun; the offsets are found in the recording once it has stopped, with the silent
    gaps of shortest_gap_ms or longer."""
    run = SyncRun()
    with tempfile.TemporaryDirectory(prefix="vellmora-recording-") as directory:
        with Recording(x, sound, directory) as recording:
            # The sink's monitor delivers its first sound a second or two after the recording
            # starts, and ffmpeg grabs no picture until then.
            time.sleep(3)
            yield run
        run.figures, run.gaps, run.pictures_per_second = offsets(
            recording, os.path.join(data, "music.mp3"), run.shown_at, shortest_gap_ms)
