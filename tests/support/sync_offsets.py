"""How far the picture and the music as heard lie apart in a recording of both, made while the
show plays from its window's appearance past the orbit part's fade-in, or on past later parts'
boundaries."""

import contextlib
import os
import subprocess
import tempfile
import time

import numpy

from busy_loops import timing
from recording import (FPS, RATE, SMALL, Recording, decode, ramp_zero, silent_gaps,
                       small_gray_pictures, where_heard)
from screen import shows_orbit
from show_facts import (CREDITS_SCROLL_PX_PER_S, PART_LENGTH_MS, PART_STARTS, PICTURE,
                        RING_ENTRANCE_MS)
from x_server import wait_for

# Picture and sound may be this far apart before a case fails: on a shared, busy machine a
# recording's timing wanders by tens of milliseconds, so the figures printed say more.
LARGEST_OFFSET_MS = 60
INTRO_MS = PART_LENGTH_MS["intro"]
FLYTHROUGH_MS = round(PART_STARTS["flythrough"] * 1000)
CREDITS_MS = round(PART_STARTS["credits"] * 1000)
# How long a recording must go on for every moment offsets() looks for: past the credits'
# fade-in and two seconds of their scroll, and a second more for a busy machine.
ALL_MOMENTS_S = CREDITS_MS / 1000 + 5
LOGO_ROWS, LOGO_COLUMNS = slice(44, 76), slice(16, 144)  # the logo quad in the small picture
# The orbit's background has a few pixels of the small picture brighter than this, its stars;
# the ring's first frame has some hundreds, more with each frame after.
RING_LEVEL, RING_PIXELS = 140, 150
# The credits' rise in rows of the small picture a second, and where the middle of their first
# line's letters stands as they begin: that line's top 500 pixels down, its middle about 10
# pixels lower. What this leaves is part of the reading's own error, which the exact frames give.
CREDITS_ROWS_PER_S = CREDITS_SCROLL_PX_PER_S * SMALL[1] / PICTURE[1]
CREDITS_FIRST_MIDDLE = (500 + 10) * SMALL[1] / PICTURE[1]


def fade_out_end(times, brightness, expected, full):
    """Where a fade-out from full brightness meets black, due at about expected (s), and the
    first black grab after it."""
    black = times[(times > expected - 1) & (brightness < 0.03 * full)]
    assert len(black), f"no fade-out to black near {expected:.1f} s"
    ending = (times > expected - 3) & (times <= black[0])
    return ramp_zero(times[ending], brightness[ending], False, full), black[0]


def fade_in_start(times, brightness, black):
    """Where a fade-in from black, after the black grab at black (s), begins."""
    settled = (times > black + 2.2) & (times < black + 3)
    assert settled.any(), "the recording ends before the fade-in has settled"
    rising = (times >= black - 0.05) & (times < black + 3)
    return ramp_zero(times[rising], brightness[rising], True, numpy.median(brightness[settled]))


def full_before_fade(times, brightness, expected):
    """A part's brightness just before its 2 s fade-out, due to end at expected (s)."""
    return numpy.median(brightness[(times > expected - 2.6) & (times < expected - 2.0)])


def ring_appears(times, frames, expected):
    """Half-way between the last grab without the ring, within a second of expected (s), and
    the first grab with it."""
    near = numpy.flatnonzero((times > expected - 1) & (times < expected + 1))
    for i in near[near > 0]:
        if (frames[i] > RING_LEVEL).sum() >= RING_PIXELS:
            return (times[i - 1] + times[i]) / 2
    raise AssertionError(f"no ring near {expected:.1f} s")


def top_line_middle(frame):
    """The brightness-weighted middle row of the credits' topmost line of text, its lit rows
    and one either side, or nan while it still crosses the picture's bottom edge."""
    lit = numpy.flatnonzero(frame.max(axis=1) > 20)
    if not len(lit):
        return numpy.nan
    gaps = numpy.flatnonzero(numpy.diff(lit) > 1)
    last = lit[gaps[0]] if len(gaps) else lit[-1]
    if last >= frame.shape[0] - 2:
        return numpy.nan
    rows = numpy.arange(max(lit[0] - 1, 0), last + 2)
    weights = frame[rows].astype(numpy.float64).sum(axis=1)
    return float((rows * weights).sum() / weights.sum())


def credits_scroll_start(times, frames, black):
    """Where the credits' scroll puts their first frame (s): after their fade-in, from black
    (s), their topmost line rises at a known rate, so each grab of it tells when the line
    began; the median of those. Unlike the fade's, this reading takes every grab for two
    seconds, whatever their brightness."""
    window = (times > black + 2.2) & (times < black + 4.2)
    middles = numpy.array([top_line_middle(f) for f in frames[window]])
    began = times[window] - (CREDITS_FIRST_MIDDLE - middles) / CREDITS_ROWS_PER_S
    began = began[~numpy.isnan(began)]
    assert len(began) >= 10, f"the credits' scroll seen in {len(began)} grabs only"
    return float(numpy.median(began))


def picture_moments(times, frames, shown_at, last_ms):
    """The picture's moments up to show time last_ms: (name, show time in ms, recording time
    in s) each."""
    logo = frames[:, LOGO_ROWS, LOGO_COLUMNS].mean(axis=(1, 2))
    whole = frames.mean(axis=(1, 2))
    # The show's first frame is black: the intro's fade-in begins there.
    dark = times[(times >= shown_at - 0.5) & (whole < 1)]
    assert len(dark), "the show never showed its black first frame"
    intro = (times >= dark[0]) & (times < dark[0] + 5)
    full = numpy.percentile(logo[intro], 95)
    fade_in = ramp_zero(times[intro], logo[intro], True, full)
    # Each part's moments are looked for where the music's schedule puts them, give or take.
    due = lambda ms: fade_in + ms / 1000  # noqa: E731
    intro_end, black = fade_out_end(times, logo, due(INTRO_MS), full)
    orbit_in = fade_in_start(times, whole, black)
    moments = [("logo fade-in", 0, fade_in), ("intro's end", INTRO_MS, intro_end),
               ("orbit's first frame", INTRO_MS, orbit_in)]
    if last_ms < RING_ENTRANCE_MS:
        return moments
    moments.append(("ring's first frame", RING_ENTRANCE_MS,
                    ring_appears(times, frames, due(RING_ENTRANCE_MS))))
    orbit_end, black = fade_out_end(times, whole, due(FLYTHROUGH_MS),
                                    full_before_fade(times, whole, due(FLYTHROUGH_MS)))
    fly_in = fade_in_start(times, whole, black)
    fly_end, black = fade_out_end(times, whole, due(CREDITS_MS),
                                  full_before_fade(times, whole, due(CREDITS_MS)))
    credits_in = credits_scroll_start(times, frames, black)
    return moments + [("orbit's end", FLYTHROUGH_MS, orbit_end),
                      ("flythrough's first frame", FLYTHROUGH_MS, fly_in),
                      ("flythrough's end", CREDITS_MS, fly_end),
                      ("credits' first frame", CREDITS_MS, credits_in)]


def music_moment(ms):
    return "music start" if ms == 0 else f"music at {ms / 1000:g} s"


def offsets(recording, music_path, shown_at, shortest_gap_ms=3, last_ms=INTRO_MS):
    """The picture's moments against the music's, in ms (positive: the picture is late): the
    logo's fade-in against the music's start, the end of the intro's fade-out and the orbit
    part's first frame against the music at 7 s, and with last_ms past them the ring's first
    frame at 37 s and each later part's end and first frame against the music at its
    boundary. Also the lengths (ms) of the silent gaps of shortest_gap_ms or longer in the
    music heard."""
    times, frames = recording.frames()
    # Each picture by the first grab that shows it: a busy machine shows each for several
    # grabs, and the later ones only say how long it stayed.
    changed = numpy.concatenate(([True], numpy.any(frames[1:] != frames[:-1], axis=(1, 2))))
    times, frames = times[changed], frames[changed]
    intro_seconds = (times > shown_at) & (times < shown_at + 6)
    moments = picture_moments(times, frames, shown_at, last_ms)

    time_of, heard = recording.sound()
    music = decode(music_path, RATE)
    heard_at = {ms: where_heard(heard, time_of, music, ms) for _, ms, _ in moments}
    first = int(numpy.searchsorted([time_of(i) for i in range(0, len(heard), RATE // 100)],
                                   heard_at[0])) * (RATE // 100)
    gaps = silent_gaps(heard, first + RATE // 2, len(heard) - RATE // 2, shortest_gap_ms)
    pictures_per_second = intro_seconds.sum() / 6
    figures = {f"{name} vs {music_moment(ms)}": (at - heard_at[ms]) * 1000
               for name, ms, at in moments}
    figures["music heard at 7 s after its start"] = (heard_at[INTRO_MS] - heard_at[0]) * 1000
    return figures, gaps, pictures_per_second


def reading_errors(capture, data, last_ms, phases=4):
    """How far the picture's moments up to show time last_ms are read from their show times, in
    ms, by figure name, on a screen that shows each frame exactly on time: the show's exact
    frames at 60 a second, from capture (run in data's parent folder), each held until the
    next, grabbed as often as a recording grabs and read as a recording is read. The mean over grabs
    at phases spread evenly over a grab's interval, as a recording's phase is a matter of
    chance. Only the frames from 3 s before each moment to 5 s after it are drawn, which is
    all the reading looks at."""
    moments_ms = [ms for ms in (0, INTRO_MS, RING_ENTRANCE_MS, FLYTHROUGH_MS, CREDITS_MS)
                  if ms <= last_ms]

    def near(t_ms):
        return any(ms - 3000 <= t_ms <= ms + 5000 for ms in moments_ms)

    # capture's own schedule, 60 frames a second, which it draws in one run
    show_ms = [t for t in (i * 1000 // 60 for i in range((last_ms + 5000) * 60 // 1000 + 1))
               if near(t)]
    with tempfile.TemporaryDirectory(prefix="vellmora-exact-") as directory:
        subprocess.run([os.path.abspath(capture), "frames", directory, "--at",
                        ",".join(map(str, show_ms))],
                       cwd=os.path.dirname(data), capture_output=True, check=True)
        frames = small_gray_pictures("-pattern_type", "glob", "-i",
                                     os.path.join(directory, "frame-*.png"))
    assert len(frames) == len(show_ms), f"{len(frames)} frames for {len(show_ms)} times"
    errors = {}
    for phase in range(phases):
        grabs = numpy.array([t for t in numpy.arange((phase + 0.5) / phases / FPS,
                                                     (last_ms + 5000) / 1000, 1 / FPS)
                             if near(t * 1000)])
        shown = numpy.searchsorted(show_ms, grabs * 1000, side="right") - 1
        for name, ms, at in picture_moments(grabs, frames[shown], grabs[0], last_ms):
            figure = f"{name} vs {music_moment(ms)}"
            errors[figure] = errors.get(figure, 0) + (at - ms / 1000) * 1000 / phases
    return errors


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
def recorded(x, sound, data, shortest_gap_ms=3, last_ms=INTRO_MS):
    """The X server's screen and the sound server's sink recorded from before the show starts,
    for a SyncRun; the offsets up to show time last_ms are found in the recording once it has
    stopped, with the silent gaps of shortest_gap_ms or longer."""
    run = SyncRun()
    with tempfile.TemporaryDirectory(prefix="vellmora-recording-") as directory:
        with Recording(x, sound, directory) as recording:
            # The sink's monitor delivers its first sound a second or two after the recording
            # starts, and ffmpeg grabs no picture until then.
            time.sleep(3)
            yield run
        run.figures, run.gaps, run.pictures_per_second = offsets(
            recording, os.path.join(data, "music.mp3"), run.shown_at, shortest_gap_ms, last_ms)
