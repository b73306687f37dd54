#!/usr/bin/python3
"""The real vellmora as a viewer meets it, each case on an X server of its own:
show_cases.py --binary PATH --data DIR --shots DIR CASE"""

import argparse
import os
import random
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

from x_server import ROOT_COLOUR, Timeout, XServer, start_child, wait_for

QUESTION = "Would you like to run in full screen mode?"
ERROR_CAPTION = "Ohh Crap! Terminal error"
SETUP_FAILED = 2
SHOW_MS = 7000 + 58000 + 35000 + 67000
PICTURE = (640, 480)
LOGO_QUAD = (64, 176, 512, 128)  # where the intro draws its picture: left, top, width, height

# The parts in the order of the show, with their start in show time (seconds, load times not
# counted), and how much later a screenshot may first show one: the load times, its fade-in,
# the pace of screenshots on a busy machine.
PARTS = ("intro", "orbit", "flythrough", "credits")
PART_STARTS = {"intro": 0, "orbit": 7, "flythrough": 65, "credits": 100}
PART_LATENESS = 30
# The moment the intro hands over to the orbit part, after the first screenshot of the logo
# held between its fades (2 s into the intro's 7 s): the rest of the intro, then the orbit
# part's load time and its fade-in (2 s), with some slack. The earliest allows for a first
# logo screenshot that comes late.
ORBIT_AFTER_LOGO_EARLIEST = 5 - 1
ORBIT_AFTER_LOGO_LATEST = 5 + 2 + 4

# Full screen on a display of this size: where the 640 x 480 picture lands (left, top, width,
# height). 640 x 480 is the display's own mode; the others scale the picture to 4:3.
FULL_SCREENS = {
    "640x480": (0, 0, 640, 480),
    "1280x720": (160, 0, 960, 720),    # bars at the sides
    "1280x1024": (0, 32, 1280, 960),   # bars above and below
}

# Set-up failures: what the case does to the show, the texts of its error boxes in order, the
# viewer's answer to the full-screen question (No, or Yes on a display that also offers
# 640 x 480), and the line on standard error, before the boxes, that says why (a pattern; {dir}
# is the show's folder), or None where the boxes say it all.
NO_CONTEXT = "Unable to assign Open GL to the window."
FAILURES = {
    "missing-music": ({"damaged": {"music.mp3": "missing"}},
                      ("Error creating file stream from disk.",), "Escape",
                      r"vellmora: cannot open data/music\.mp3 in {dir}: No such file or directory"),
    "no-audio-device": ({"audio_driver": "no-such-driver"},
                        ("Fail to initialize the sound system.",), "Escape",
                        r"vellmora: no sound device \(.*no-such-driver.*\); check that a sound "
                        r"server .* is running, or choose an output with SDL_AUDIODRIVER .*"),
    "gl-context-not-created": ({"failing": "SDL_GL_CreateContext"},
                               ("Open GL render context was not created.", NO_CONTEXT), "Return",
                               None),
    "gl-context-not-activated": ({"failing": "SDL_GL_MakeCurrent"},
                                 ("Open GL render context activation failed.", NO_CONTEXT),
                                 "Return", None),
    "music-not-played": ({"failing": "Mix_PlayMusic"}, ("Error playing file stream.",), "Return",
                         None),
}
NO_DISPLAY = ("vellmora: there is no display (DISPLAY and WAYLAND_DISPLAY are unset); ./run or "
              "'vellmora-capture video FILE.mp4' renders the show to a video file instead")

# What the preloaded interposer writes when the show gives the display its own mode back: the
# music must be stopped and its output closed by then.
RESTORED_IN_SILENCE = "display mode restored: sound output closed, music stopped"

# The show's music in these cases: a tone, short so that it ends during the intro.
TONE_HZ = 440
TONE_SECONDS = 3


def make_tone(path):
    subprocess.run(["ffmpeg", "-loglevel", "error", "-y", "-f", "lavfi",
                    "-i", f"sine=frequency={TONE_HZ}:duration={TONE_SECONDS}", "-c:a", "libmp3lame",
                    path], check=True, timeout=60)


# Ways a data file is damaged: what is left of its bytes, None for a file that is missing.
DAMAGES = {
    "missing": lambda raw: None,
    "truncated": lambda raw: raw[:len(raw) // 2],
    "garbage": lambda raw: random.Random(len(raw)).randbytes(len(raw)),  # of the same size
}


class Show:
    """vellmora started with options in a scratch directory whose data/ holds the generated
    data files and, as data/music.mp3, a short tone of the test's own unless tone is false;
    damaged maps file names to DAMAGES. Without data, the directory is empty. With
    args.interposer, the library that interposer.cpp builds is preloaded into the show: failing
    names the call of SDL or SDL_mixer it makes fail. env holds further environment settings,
    applied last."""

    def __init__(self, args, display=None, damaged=None, audio_driver="dummy",
                 video_driver=None, failing=None, tone=True, env=None, options=(),
                 with_data=True):
        self.dir = tempfile.mkdtemp(prefix="vellmora-e2e-")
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
            path = os.path.join(data, name)
            with open(path, "rb") as original:
                left = DAMAGES[damage](original.read())
            os.remove(path)
            if left is not None:
                with open(path, "wb") as out:
                    out.write(left)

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
        self.output = open(os.path.join(self.dir, "stdout.txt"), "w+")
        self.errors = open(os.path.join(self.dir, "stderr.txt"), "w+")
        self.started = time.monotonic()
        self.process = start_child([args.binary, *options], cwd=self.dir, env=env,
                                   stdin=subprocess.DEVNULL, stdout=self.output,
                                   stderr=self.errors)

    def wait(self, seconds=60):
        """The exit status, once the process has ended."""
        return self.process.wait(timeout=seconds)

    def stderr_lines(self):
        self.errors.seek(0)
        return self.errors.read().splitlines()

    def stdout_lines(self):
        self.output.seek(0)
        return self.output.read().splitlines()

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


def read_bitmap(path):
    """A 24-bit uncompressed bitmap as (width, height, rows of RGB bytes, top row first)."""
    with open(path, "rb") as f:
        raw = f.read()
    offset, = struct.unpack_from("<I", raw, 10)
    width, height = struct.unpack_from("<ii", raw, 18)
    stride = (width * 3 + 3) & ~3
    rows = []
    for y in range(height):
        start = offset + (height - 1 - y) * stride
        bgr = raw[start:start + width * 3]
        rgb = bytearray(len(bgr))
        rgb[0::3], rgb[1::3], rgb[2::3] = bgr[2::3], bgr[1::3], bgr[0::3]
        rows.append(rgb)
    return width, height, rows


def logo_picture(data_dir):
    """The 640 x 480 picture of the intro between its fades: data/intro.bmp on the logo quad,
    texel for texel, on black."""
    width, height, rows = read_bitmap(os.path.join(data_dir, "intro.bmp"))
    left, top, quad_w, quad_h = LOGO_QUAD
    picture = [bytearray(3 * PICTURE[0]) for _ in range(PICTURE[1])]
    for y in range(quad_h):
        row = rows[y * height // quad_h]
        for x in range(quad_w):
            texel = 3 * (x * width // quad_w)
            picture[top + y][3 * (left + x):3 * (left + x) + 3] = row[texel:texel + 3]
    return picture


def expected_pixel(picture, rect, sx, sy):
    """What the picture scaled into rect shows at screen pixel (sx, sy): bilinear between texel
    centres, clamped at the edges; black outside rect."""
    left, top, width, height = rect
    if not (left <= sx < left + width and top <= sy < top + height):
        return (0, 0, 0)
    u = min(max((sx - left + 0.5) * PICTURE[0] / width - 0.5, 0.0), PICTURE[0] - 1.0)
    v = min(max((sy - top + 0.5) * PICTURE[1] / height - 0.5, 0.0), PICTURE[1] - 1.0)
    x0, y0 = int(u), int(v)
    x1, y1 = min(x0 + 1, PICTURE[0] - 1), min(y0 + 1, PICTURE[1] - 1)
    fx, fy = u - x0, v - y0
    result = []
    for c in range(3):
        a = picture[y0][3 * x0 + c] * (1 - fx) + picture[y0][3 * x1 + c] * fx
        b = picture[y1][3 * x0 + c] * (1 - fx) + picture[y1][3 * x1 + c] * fx
        result.append(a * (1 - fy) + b * fy)
    return tuple(result)


class ExpectedScreen:
    """Sampled pixels of a screen area (left, top, width, height) that should show the picture
    scaled into rect, black around it."""

    def __init__(self, picture, rect, area, step=3):
        left, top, width, height = area
        self.samples = [((sx, sy), expected_pixel(picture, rect, sx, sy))
                        for sy in range(top, top + height, step)
                        for sx in range(left, left + width, step)]
        # The picture's own pixels first: a frame under a fade fails on them at once.
        self.samples.sort(key=lambda sample: max(sample[1]) == 0)

    def mismatches(self, frame, tolerance=6, limit=5):
        """The first few sampled pixels that differ by more than tolerance in a channel."""
        wrong = []
        for (sx, sy), want in self.samples:
            got = frame.pixel(sx, sy)
            if any(abs(g - w) > tolerance for g, w in zip(got, want)):
                wrong.append(((sx, sy), got, tuple(round(w) for w in want)))
                if len(wrong) >= limit:
                    break
        return wrong


def wait_logo(x, expected):
    """The first screenshot that shows the intro's logo held between its fades, as expected."""
    def logo_shown():
        frame = x.grab()
        return frame if not expected.mismatches(frame) else None

    return wait_for("the intro's logo, held between its fades", logo_shown, pause=0.05)


def answer(x, key, shot=None):
    """Answers the full-screen question: Return for Yes, Escape for No."""
    question = x.wait_window("the full-screen question", lambda w: w.name == "Vellmora")
    if shot:
        x.grab().save_png(shot)
    x.press(question, key)
    return question


def show_window(x, question):
    return x.wait_window("the show's window",
                         lambda w: w.name == "Vellmora" and w.window.id != question.window.id)


def case_window_escape(args):
    """No: a 640 x 480 window at the screen's top-left corner, the cursor shown; Escape: 0."""
    expected = ExpectedScreen(logo_picture(args.data), (0, 0, 640, 480), (0, 0, 640, 480))
    with XServer(800, 600) as x, Show(args, x.name) as show:
        window = show_window(x, answer(x, "Escape", args.shot("question")))
        assert (window.x, window.y, window.width, window.height) == (0, 0, 640, 480), window
        frame = wait_logo(x, expected)
        frame.save_png(args.shot("window"))
        for corner in ((640, 0), (799, 0), (0, 480), (799, 599)):
            assert frame.pixel(*corner) == ROOT_COLOUR, f"screen at {corner} is covered"
        assert x.cursor_visible(), "the cursor is hidden in a window"
        x.press(window, "Escape")
        assert show.wait() == 0, show.stderr_lines()


def share(pixels, test):
    return sum(1 for p in pixels if test(p)) / len(pixels)


def shows_orbit(frame):
    """The orbit part's blue-violet background over most of the picture; the darts, the ring
    and the captions cover the rest."""
    return share(frame.samples(), lambda p: p[2] >= 64 and p[2] > p[0] and p[2] > p[1]) >= 0.75


def shows_flythrough(frame):
    """Sky blue along the top edge, green and yellow ground over the lower half."""
    sky = share(frame.samples(0, 48), lambda p: p[2] >= 170 and p[2] > p[1] > p[0])
    ground = share(frame.samples(frame.height // 2), lambda p: p[1] > p[2])
    return sky >= 0.75 and ground >= 0.75


def shows_credits(frame, step=2):
    """At least three rows of grey or white text on black, and nothing coloured."""
    pixels = frame.samples(step=step)
    if share(pixels, lambda p: max(p) <= 8) < 0.8 or any(max(p) - min(p) > 24 for p in pixels):
        return False
    columns = len(range(0, frame.width, step))
    rows = [y for y in range(len(pixels) // columns)
            if any(max(p) >= 96 for p in pixels[y * columns:(y + 1) * columns])]
    bands = sum(1 for above, row in zip([-2] + rows, rows) if row - above > 2)
    return bands >= 3


def part_recognisers(args):
    """For each part, whether a 640 x 480 screenshot plainly shows it: no frame of a part
    boundary, and none of another part."""
    logo = ExpectedScreen(logo_picture(args.data), (0, 0, 640, 480), (0, 0, 640, 480))
    return {
        "intro": lambda frame: not logo.mismatches(frame, limit=1),
        "orbit": shows_orbit,
        "flythrough": shows_flythrough,
        "credits": shows_credits,
    }


class PartWatcher:
    """Takes screenshots and names the part each one shows: the parts seen, in order of
    appearance, the first screenshot of each, and the latest screenshot."""

    def __init__(self, x, recognisers):
        self.x = x
        self.recognisers = recognisers
        self.seen = []
        self.first_frames = {}
        self.last = None

    def look(self):
        """The part the screen shows now, or None."""
        self.last = self.x.grab()
        shown = next((name for name, shows in self.recognisers.items() if shows(self.last)),
                     None)
        if shown and self.seen[-1:] != [shown]:
            self.seen.append(shown)
            self.first_frames.setdefault(shown, self.last)
        return shown

    def wait(self, what, condition, seconds, pause, last_shot):
        """wait_for(condition) between looks; on a time-out the latest screenshot is saved as
        last_shot and the parts seen are named."""
        try:
            return wait_for(what, condition, seconds, pause)
        except Timeout as timeout:
            if self.last:
                self.last.save_png(last_shot)
            raise Timeout(f"{timeout}; parts seen: {self.seen}; the last screenshot saved as "
                          f"{last_shot}") from None


def watch_parts(x, recognisers, part, last_shot, pause=0.5):
    """Screenshots, pause seconds apart, until one shows the part: that one, and the parts that
    the screenshots showed, in order of appearance. On a time-out the last screenshot is saved
    as last_shot."""
    watcher = PartWatcher(x, recognisers)
    frame = watcher.wait(f"the {part} part",
                         lambda: watcher.last if watcher.look() == part else None,
                         PART_STARTS[part] + PART_LATENESS, pause, last_shot)
    return frame, watcher.seen


# What a viewer does to stop the show.
STOPS = {
    "escape": lambda x, window: x.press(window, "Escape"),
    "close": lambda x, window: x.request_close(window),  # the close button, Alt+F4
}


def stop_case(stop, part):
    def case(args):
        """Stopped during the part, once a screenshot shows it after all the earlier parts in
        their order: status 0."""
        recognisers = part_recognisers(args)
        with XServer(640, 480) as x, Show(args, x.name) as show:
            window = show_window(x, answer(x, "Escape"))
            frame, seen = watch_parts(x, recognisers, part, args.shot("last"))
            frame.save_png(args.shot(part))
            STOPS[stop](x, window)
            assert show.wait() == 0, show.stderr_lines()
            assert show.stderr_lines() == [], show.stderr_lines()
            assert seen == list(PARTS[:PARTS.index(part) + 1]), f"parts seen: {seen}"
    return case


def full_screen_case(screen):
    def case(args):
        """Yes: the picture covers the whole screen, scaled to 4:3 with black bars where the
        display has no 640 x 480 mode; the cursor hidden; Escape: 0."""
        width, height = (int(n) for n in screen.split("x"))
        expected = ExpectedScreen(logo_picture(args.data), FULL_SCREENS[screen],
                                  (0, 0, width, height))
        with XServer(width, height) as x, Show(args, x.name) as show:
            window = show_window(x, answer(x, "Return"))
            frame = wait_logo(x, expected)
            frame.save_png(args.shot("screen"))
            assert (window.x, window.y, window.width, window.height) == (0, 0, width, height), \
                window
            assert frame.count(ROOT_COLOUR) == 0, "part of the screen is uncovered"
            assert not x.cursor_visible(), "the cursor is shown in full screen"
            x.press(window, "Escape")
            assert show.wait() == 0, show.stderr_lines()
    return case


def dismiss(x, box, what, tries=6):
    """Presses Return on the box until it closes: on a busy machine a box can be on the screen
    before it takes keys, and the first press is lost."""
    def gone():
        return all(w.window.id != box.window.id for w in x.top_windows())

    for attempt in range(tries):
        x.press(box, "Return")
        try:
            return wait_for(f"{what} to close", gone, seconds=10)
        except Timeout:
            if attempt == tries - 1:
                raise


def check_setup_failure(args, settings, texts, key, why):
    """A set-up failure: its error boxes one after another, over no show window; OK on the last
    ends with status 2. After a Yes (key Return) the display has its own mode and the cursor
    again, the music stopped and its output closed before. Without a display the boxes' texts
    go to standard error instead, after the line that says why."""
    full_screen = key == "Return"
    boxes = ["Vellmora"] + [ERROR_CAPTION] * len(texts)
    with XServer(*((1024, 768) if full_screen else (640, 480))) as x, \
            Show(args, x.name, **settings) as show:
        if full_screen:
            x.add_mode(640, 480)
        answer(x, key)
        for number in range(1, len(texts) + 1):
            box = x.wait_window(f"error box {number}", lambda w: w.name == ERROR_CAPTION)
            x.grab().save_png(args.shot(f"box-{number}"))
            dismiss(x, box, f"error box {number}")
        assert show.wait() == SETUP_FAILED, show.stderr_lines()
        x.note_events()
        assert x.mapped_names == boxes, x.mapped_names
        assert x.mode() == ((x.width, x.height),) * 2, f"the display was left at {x.mode()}"
        assert x.cursor_visible(), "the cursor was left hidden"
        assert show.calls() == ([RESTORED_IN_SILENCE] if full_screen else []), show.calls()

    # The MP3 decoder notes on standard error what it skips in a damaged file.
    with Show(args, video_driver="offscreen", **settings) as show:
        assert show.wait() == SETUP_FAILED, show.stderr_lines()
        lines = [line for line in show.stderr_lines() if not line.startswith("Note: ")]
        reasons = 0
        if why:
            reasons = 1
            pattern = why.replace("{dir}", re.escape(show.dir))
            assert len(lines) > 1 and re.fullmatch(pattern, lines[1]), lines
        assert lines[:1] + lines[1 + reasons:] == [
            f"Vellmora: {QUESTION}"] + [f"{ERROR_CAPTION}: {text}" for text in texts], lines


def failure_case(name):
    def case(args):
        """The set-up failure's boxes, status 2, the display and the cursor restored."""
        check_setup_failure(args, *FAILURES[name])
    return case


def case_no_display(args):
    """No display to show a window on: the boxes' texts on standard error, no show played to
    nobody, status 2."""
    with Show(args) as show:
        assert show.wait() == SETUP_FAILED, show.stderr_lines()
        boxes = [line for line in show.stderr_lines()
                 if line.startswith(("Vellmora:", ERROR_CAPTION))]
        assert boxes == [f"Vellmora: {QUESTION}",
                         f"{ERROR_CAPTION}: Unable to create a frame window."], show.stderr_lines()
        assert show.stderr_lines().count(NO_DISPLAY) == 1, show.stderr_lines()


# Signals that ask the show to end, as a terminal's Ctrl+C or a system shutting down does.
SIGNALS = {"sigint": signal.SIGINT, "sigterm": signal.SIGTERM}

# Full-screen shows on a 1024 x 768 display that also offers 640 x 480, and how each ends:
# what is damaged, what ends it during the intro (one of STOPS or SIGNALS, or nothing), the exit
# status, standard error, and what the interposer saw when the show put the display mode back
# itself (after a load failure, SDL's own shutdown does it).
FULL_SCREEN_ENDINGS = {
    "escape": ({}, "escape", 0, [], [RESTORED_IN_SILENCE]),
    "sigint": ({}, "sigint", 0, [], [RESTORED_IN_SILENCE]),
    "sigterm": ({}, "sigterm", 0, [], [RESTORED_IN_SILENCE]),
    "load-failure": ({"quillfen-grup.bmp": "garbage"}, None, 1,
                     ['vellmora: cannot load data/quillfen-grup.bmp: '
                      'not a bitmap (it does not start with "BM")'], []),
}


def full_screen_mode_case(ending):
    def case(args):
        """Yes on a display with a 640 x 480 mode besides its own: that mode during the show,
        the cursor hidden; once the show has ended, by Escape, SIGINT, SIGTERM or by the orbit
        part's picture that cannot be loaded, the display's own mode again and the cursor
        shown, the music stopped before."""
        damaged, stop, status, errors, calls = FULL_SCREEN_ENDINGS[ending]
        expected = ExpectedScreen(logo_picture(args.data), (0, 0, 640, 480), (0, 0, 640, 480))
        with XServer(1024, 768) as x, Show(args, x.name, damaged=damaged) as show:
            x.add_mode(640, 480)
            assert x.mode() == ((1024, 768),) * 2 and x.cursor_visible()
            window = show_window(x, answer(x, "Return"))
            wait_logo(x, expected).save_png(args.shot("logo"))
            assert x.mode() == ((640, 480),) * 2, f"the display shows {x.mode()}"
            assert not x.cursor_visible(), "the cursor is shown in full screen"
            if stop in STOPS:
                STOPS[stop](x, window)
            elif stop:
                show.process.send_signal(SIGNALS[stop])
            assert show.wait() == status, show.stderr_lines()
            assert show.stderr_lines() == errors, show.stderr_lines()
            assert x.mode() == ((1024, 768),) * 2, f"the display was left at {x.mode()}"
            assert x.cursor_visible(), "the cursor was left hidden"
            assert show.calls() == calls, show.calls()
    return case


def load_failure_line(data, name, damage):
    """The show's one line on standard error for a damaged file of the intro. Only the bitmap
    loader says why; the generator's bitmaps hold their rows right after 54 bytes of headers."""
    line = f"vellmora: cannot load data/{name}"
    if not name.endswith(".bmp"):
        return line
    size = os.path.getsize(os.path.join(data, name))
    return line + ": " + {
        "missing": "No such file or directory",
        "truncated": f"{size - 54} bytes of pixel rows from offset 54 run past the end of the "
                     f"file at byte {size // 2}",
        "garbage": 'not a bitmap (it does not start with "BM")',
    }[damage]


def damaged_part_data_case(name):
    def case(args):
        """A file of the intro missing, cut short or replaced by garbage of the same size: the
        file named on standard error, with the reason where its loader gives one, and status
        1, from inside the show, whose window was shown before its first frame."""
        with XServer(640, 480) as x:
            for damage in DAMAGES:
                with Show(args, x.name, damaged={name: damage}) as show:
                    answer(x, "Escape")
                    assert show.wait() == 1, (damage, show.stderr_lines())
                    # A file that cannot even be opened is named with its folder and the reason.
                    opened = [f"vellmora: cannot open data/{name} in {show.dir}: "
                              "No such file or directory"] if damage == "missing" else []
                    assert show.stderr_lines() == \
                        opened + [load_failure_line(args.data, name, damage)], \
                        (damage, show.stderr_lines())
                x.note_events()
            assert len(x.mapped_names) == 2 * len(DAMAGES), \
                f"a question and a show's window each time: {x.mapped_names}"
    return case


def case_damaged_music(args):
    """The music replaced by garbage of the same size (missing-music takes it away): no stream
    can be made of it, which shows that box and ends with status 2. Cut short, the file depends
    on where the cut falls: either the same box, or the music plays what it can and the show
    runs on, to the logo after the tone's end and until Escape, status 0."""
    check_setup_failure(args, {"damaged": {"music.mp3": "garbage"}},
                        ("Error creating file stream from disk.",), "Escape",
                        r"vellmora: cannot play data/music\.mp3: .+")
    expected = ExpectedScreen(logo_picture(args.data), (0, 0, 640, 480), (0, 0, 640, 480))
    with XServer(640, 480) as x, Show(args, x.name, damaged={"music.mp3": "truncated"}) as show:
        question = answer(x, "Escape")
        top = x.wait_window("the error box or the show's window",
                            lambda w: w.name == ERROR_CAPTION or
                            (w.name == "Vellmora" and w.window.id != question.window.id))
        if top.name == ERROR_CAPTION:
            x.grab().save_png(args.shot("truncated-box"))
            x.press(top, "Return")
            assert show.wait() == SETUP_FAILED, show.stderr_lines()
            print("truncated music: the box")
            return
        wait_logo(x, expected).save_png(args.shot("truncated-show"))
        x.press(top, "Escape")
        assert show.wait() == 0, show.stderr_lines()
        print("truncated music: the show ran on")


def case_no_data_folder(args):
    """Started from a folder without data/, the show plays from the build's own data, also
    through a symlink to the executable; the options answer the question in advance."""
    expected = ExpectedScreen(logo_picture(args.data), (0, 0, 640, 480), (0, 0, 640, 480))
    link_dir = tempfile.mkdtemp(prefix="vellmora-e2e-link-")
    try:
        link = os.path.join(link_dir, "vellmora")
        os.symlink(os.path.abspath(args.binary), link)
        for binary in (args.binary, link):
            run = argparse.Namespace(**{**vars(args), "binary": binary})
            with XServer(800, 600) as x, Show(run, x.name, options=["--window"],
                                              with_data=False) as show:
                window = x.wait_window("the show's window", lambda w: w.name == "Vellmora")
                frame = wait_logo(x, expected)
                frame.save_png(args.shot("link" if binary == link else "window"))
                assert (window.x, window.y, window.width, window.height) == (0, 0, 640, 480)
                x.press(window, "Escape")
                assert show.wait() == 0, show.stderr_lines()
                assert show.stderr_lines() == [], show.stderr_lines()
                x.note_events()
                assert x.mapped_names == ["Vellmora"], f"no question asked: {x.mapped_names}"
    finally:
        shutil.rmtree(link_dir)


def case_full_screen_option(args):
    """--fullscreen: no question, the picture covers the display; Escape: 0."""
    expected = ExpectedScreen(logo_picture(args.data), FULL_SCREENS["640x480"], (0, 0, 640, 480))
    with XServer(640, 480) as x, Show(args, x.name, options=["--fullscreen"]) as show:
        window = x.wait_window("the show's window", lambda w: w.name == "Vellmora")
        wait_logo(x, expected).save_png(args.shot("screen"))
        assert not x.cursor_visible(), "the cursor is shown in full screen"
        x.press(window, "Escape")
        assert show.wait() == 0, show.stderr_lines()
        x.note_events()
        assert x.mapped_names == ["Vellmora"], f"no question asked: {x.mapped_names}"


USAGE = "usage: vellmora [--window | --fullscreen | --help | --version]"
# Command lines that end before any window: the status, standard output's first line (a
# pattern), standard error.
COMMAND_LINES = [
    (["--help"], 0, re.escape(USAGE), []),
    (["--version"], 0, r"vellmora \d+\.\d+\.\d+", []),
    (["--windowed"], 2, None, ["vellmora: unknown option '--windowed'", USAGE]),
    (["window"], 2, None, ["vellmora: unknown option 'window'", USAGE]),
    (["--window", "--fullscreen"], 2, None, ["vellmora: one option at most", USAGE]),
]


def case_command_line(args):
    """--help and --version answer on standard output with 0; anything else is a usage error
    with 2; none of them opens a window."""
    with XServer(640, 480) as x:
        for options, status, first_line, errors in COMMAND_LINES:
            with Show(args, x.name, options=options) as show:
                assert show.wait() == status, (options, show.stderr_lines())
                assert show.stderr_lines() == errors, (options, show.stderr_lines())
                out = show.stdout_lines()
                if first_line:
                    assert out and re.fullmatch(first_line, out[0]), (options, out)
                else:
                    assert out == [], (options, out)
        x.note_events()
        assert x.mapped_names == [], f"windows were shown: {x.mapped_names}"


def case_pointer_stream(args):
    """A steady stream of pointer motion over the window delays frames but not the parts: from
    the first screenshot of the logo the intro still hands over to the orbit part on time, and
    Escape still ends the show. The stream's rate is printed, not judged: it depends on the
    machine's load."""
    expected = ExpectedScreen(logo_picture(args.data), (0, 0, 640, 480), (0, 0, 640, 480))
    with XServer(640, 480) as x, Show(args, x.name) as show:
        window = show_window(x, answer(x, "Escape"))
        with x.pointer_stream(window) as stream:
            wait_logo(x, expected)
            logo = time.monotonic()
            frame, _ = watch_parts(x, {"orbit": shows_orbit}, "orbit", args.shot("last"),
                                   pause=0.1)
            orbit = time.monotonic() - logo
            frame.save_png(args.shot("orbit"))
            x.press(window, "Escape")
            assert show.wait() == 0, show.stderr_lines()
        print(f"pointer stream: {stream.events} motion events in {stream.seconds:.1f} s, "
              f"{stream.events / stream.seconds:.0f} a second; the orbit part seen "
              f"{orbit:.2f} s after the logo")
        assert stream.events > 0, "no pointer motion was sent"
        assert ORBIT_AFTER_LOGO_EARLIEST <= orbit <= ORBIT_AFTER_LOGO_LATEST, \
            f"orbit part seen {orbit:.2f} s after the logo"


def case_full_run(args):
    """Left alone, the show plays its four parts in their order, each recognised on a
    screenshot, and ends by itself with 0, not before the parts' total length."""
    recognisers = part_recognisers(args)
    with XServer(640, 480) as x, Show(args, x.name) as show:
        answer(x, "Escape")
        watcher = PartWatcher(x, recognisers)

        def ended():
            watcher.look()
            return show.process.poll() is not None

        watcher.wait("the show's end", ended, SHOW_MS / 1000 + PART_LATENESS, 0.5,
                     args.shot("last"))
        for part, frame in watcher.first_frames.items():
            frame.save_png(args.shot(part))
        assert show.wait() == 0, show.stderr_lines()
        assert time.monotonic() - show.started >= SHOW_MS / 1000, "the show ended early"
        assert watcher.seen == list(PARTS), f"parts seen: {watcher.seen}"


# The sound output's format: 44100 frames a second of two signed 16-bit samples.
SOUND_RATE = 44100
SOUND_FRAME = struct.Struct("<hh")


def sounding_tenths(raw):
    """For each tenth of a second of the sound: whether the left channel carries the tone (far
    above the last bit of noise) or is silent."""
    tenth = SOUND_RATE // 10 * SOUND_FRAME.size
    loud = []
    for start in range(0, len(raw) - tenth + 1, tenth):
        left = [frame[0] for frame in SOUND_FRAME.iter_unpack(raw[start:start + tenth])]
        loud.append(sum(v * v for v in left) / len(left) > 1000 ** 2)
    return loud


def case_music_once(args):
    """On a sound output that writes to a file, the music is heard once: the tone for its
    length, then silence as long again, not the tone anew; Escape still ends the show with 0."""
    with XServer(640, 480) as x, Show(args, x.name, audio_driver="disk",
                                      env={"SDL_DISKAUDIOFILE": "sound.raw"}) as show:
        window = show_window(x, answer(x, "Escape"))
        sound = os.path.join(show.dir, "sound.raw")
        enough = (3 * TONE_SECONDS + 1) * SOUND_RATE * SOUND_FRAME.size
        wait_for("three times the tone's length of sound",
                 lambda: os.path.exists(sound) and os.path.getsize(sound) >= enough)
        x.press(window, "Escape")
        assert show.wait() == 0, show.stderr_lines()
        with open(sound, "rb") as written:
            loud = sounding_tenths(written.read())
    runs = [(start, end) for start, end in zip(
        [i for i, on in enumerate(loud) if on and (i == 0 or not loud[i - 1])],
        [i for i, on in enumerate(loud) if on and (i + 1 == len(loud) or not loud[i + 1])])]
    print(f"sound: {len(loud) / 10:.1f} s, the tone heard over tenths {runs}")
    assert len(runs) == 1, f"the tone was heard {len(runs)} times: {runs}"
    start, end = runs[0]
    assert abs((end + 1 - start) - 10 * TONE_SECONDS) <= 2, f"the tone lasted tenths {runs[0]}"
    assert len(loud) - 1 - end >= 10 * TONE_SECONDS, f"silence only after tenth {end}"


CASES = {
    "window-escape": case_window_escape,
    **{f"{stop}-during-{part}": stop_case(stop, part) for stop in STOPS for part in PARTS},
    **{f"full-screen-{screen}": full_screen_case(screen) for screen in FULL_SCREENS},
    **{f"full-screen-mode-{ending}": full_screen_mode_case(ending)
       for ending in FULL_SCREEN_ENDINGS},
    **{name: failure_case(name) for name in FAILURES},
    "no-display": case_no_display,
    "no-data-folder": case_no_data_folder,
    "full-screen-option": case_full_screen_option,
    "command-line": case_command_line,
    **{f"damaged-{name}": damaged_part_data_case(name) for name in ("intro.bmp", "font.sff")},
    "damaged-music.mp3": case_damaged_music,
    "pointer-stream": case_pointer_stream,
    "full-run": case_full_run,
    "music-once": case_music_once,
}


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


if __name__ == "__main__":
    sys.exit(run(CASES))
