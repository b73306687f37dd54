#!/usr/bin/python3
"""The real vellmora as a viewer meets it, each case on an X server of its own:
show_cases.py --binary PATH --data DIR --shots DIR CASE"""

import argparse
import os
import random
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time

from x_server import ROOT_COLOUR, XServer, wait_for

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
# The moment the intro hands over to the orbit part, after the show's window appeared: 7 s of
# intro, then the orbit part's fade-in (2 s) and both parts' load times, with some slack.
ORBIT_EARLIEST = 7
ORBIT_LATEST = 7 + 2 + 4

# Full screen on a display of this size: where the 640 x 480 picture lands (left, top, width,
# height). 640 x 480 is the display's own mode; the others scale the picture to 4:3.
FULL_SCREENS = {
    "640x480": (0, 0, 640, 480),
    "1280x720": (160, 0, 960, 720),    # bars at the sides
    "1280x1024": (0, 32, 1280, 960),   # bars above and below
}

# Set-up failures: what the case takes away, the text of the one error box, and the line on
# standard error, before the box, that says why (a pattern; {dir} is the show's folder).
FAILURES = {
    "missing-music": ({"damaged": {"music.mp3": "missing"}},
                      "Error creating file stream from disk.",
                      "vellmora: cannot open data/music.mp3 in {dir}: No such file or directory"),
    "no-audio-device": ({"audio_driver": "no-such-driver"}, "Fail to initialize the sound system.",
                        r"vellmora: no sound device \(.*no-such-driver.*\); check that a sound "
                        r"server .* is running, or choose an output with SDL_AUDIODRIVER .*"),
}
NO_DISPLAY = ("vellmora: there is no display (DISPLAY and WAYLAND_DISPLAY are unset); ./run or "
              "'vellmora-capture video FILE.mp4' renders the show to a video file instead")


def make_tone(path):
    subprocess.run(["ffmpeg", "-loglevel", "error", "-y", "-f", "lavfi",
                    "-i", "sine=frequency=440:duration=3", "-c:a", "libmp3lame", path], check=True)


# Ways a data file is damaged: what is left of its bytes, None for a file that is missing.
DAMAGES = {
    "missing": lambda raw: None,
    "truncated": lambda raw: raw[:len(raw) // 2],
    "garbage": lambda raw: random.Random(len(raw)).randbytes(len(raw)),  # of the same size
}


class Show:
    """vellmora started with options in a scratch directory whose data/ holds the generated
    data files and, as data/music.mp3, a short tone of the test's own; damaged maps file names
    to DAMAGES. Without data, the directory is empty."""

    def __init__(self, args, display=None, damaged=None, audio_driver="dummy",
                 video_driver=None, options=(), with_data=True):
        self.dir = tempfile.mkdtemp(prefix="vellmora-e2e-")
        if with_data:
            self._make_data(args, damaged)
        env = dict(os.environ, SDL_AUDIODRIVER=audio_driver)
        env.pop("WAYLAND_DISPLAY", None)  # the test's own X server, or no display at all
        env.pop("DISPLAY", None)
        if display:
            env["DISPLAY"] = display
        if video_driver:
            env["SDL_VIDEODRIVER"] = video_driver
        self.output = open(os.path.join(self.dir, "stdout.txt"), "w+")
        self.errors = open(os.path.join(self.dir, "stderr.txt"), "w+")
        self.started = time.monotonic()
        self.process = subprocess.Popen([args.binary, *options], cwd=self.dir, env=env,
                                        stdin=subprocess.DEVNULL, stdout=self.output,
                                        stderr=self.errors)

    def _make_data(self, args, damaged):
        data = os.path.join(self.dir, "data")
        os.mkdir(data)
        for name in os.listdir(args.data):
            if name != "music.mp3" and not name.startswith("."):
                os.symlink(os.path.join(args.data, name), os.path.join(data, name))
        make_tone(os.path.join(data, "music.mp3"))
        for name, damage in (damaged or {}).items():
            path = os.path.join(data, name)
            with open(path, "rb") as original:
                left = DAMAGES[damage](original.read())
            os.remove(path)
            if left is not None:
                with open(path, "wb") as out:
                    out.write(left)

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

    def __exit__(self, *exc):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.output.close()
        self.errors.close()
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


def watch_parts(x, recognisers, part, pause=0.5):
    """Screenshots, pause seconds apart, until one shows the part: that one, and the parts that
    the screenshots showed, in order of appearance."""
    seen = []

    def part_shown():
        frame = x.grab()
        shown = next((name for name, shows in recognisers.items() if shows(frame)), None)
        if shown and seen[-1:] != [shown]:
            seen.append(shown)
        return frame if shown == part else None

    frame = wait_for(f"the {part} part", part_shown, PART_STARTS[part] + PART_LATENESS, pause)
    return frame, seen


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
            frame, seen = watch_parts(x, recognisers, part)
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


def failure_case(name):
    def case(args):
        """A set-up failure: its one error box, over no show window; OK ends with status 2.
        Without a display the box's text goes to standard error instead."""
        settings, text, why = FAILURES[name]
        with XServer(640, 480) as x, Show(args, x.name, **settings) as show:
            answer(x, "Escape")
            box = x.wait_window("the error box", lambda w: w.name == ERROR_CAPTION)
            x.grab().save_png(args.shot("box"))
            assert x.mapped_names == ["Vellmora", ERROR_CAPTION], x.mapped_names
            x.press(box, "Return")
            assert show.wait() == SETUP_FAILED, show.stderr_lines()
            x.note_events()
            assert x.mapped_names == ["Vellmora", ERROR_CAPTION], x.mapped_names

        with Show(args, video_driver="offscreen", **settings) as show:
            assert show.wait() == SETUP_FAILED, show.stderr_lines()
            lines = show.stderr_lines()
            why_pattern = why.format(dir=re.escape(show.dir)) if "{dir}" in why else why
            assert len(lines) == 3 and re.fullmatch(why_pattern, lines[1]), lines
            assert [lines[0], lines[2]] == [f"Vellmora: {QUESTION}", f"{ERROR_CAPTION}: {text}"], \
                lines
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


# Full-screen shows on a 1024 x 768 display that also offers 640 x 480, and how each ends:
# what is damaged, what the viewer does during the intro (one of STOPS, or nothing), the exit
# status, and standard error.
FULL_SCREEN_ENDINGS = {
    "escape": ({}, "escape", 0, []),
    "load-failure": ({"quillfen-grup.bmp": "garbage"}, None, 1,
                     ["vellmora: cannot load data/quillfen-grup.bmp"]),
}


def full_screen_mode_case(ending):
    def case(args):
        """Yes on a display with a 640 x 480 mode besides its own: that mode during the show,
        the cursor hidden; once the show has ended, by Escape or by the orbit part's picture
        that cannot be loaded, the display's own mode again and the cursor shown."""
        damaged, stop, status, errors = FULL_SCREEN_ENDINGS[ending]
        expected = ExpectedScreen(logo_picture(args.data), (0, 0, 640, 480), (0, 0, 640, 480))
        with XServer(1024, 768) as x, Show(args, x.name, damaged=damaged) as show:
            x.add_mode(640, 480)
            assert x.mode() == ((1024, 768),) * 2 and x.cursor_visible()
            window = show_window(x, answer(x, "Return"))
            wait_logo(x, expected).save_png(args.shot("logo"))
            assert x.mode() == ((640, 480),) * 2, f"the display shows {x.mode()}"
            assert not x.cursor_visible(), "the cursor is shown in full screen"
            if stop:
                STOPS[stop](x, window)
            assert show.wait() == status, show.stderr_lines()
            assert show.stderr_lines() == errors, show.stderr_lines()
            assert x.mode() == ((1024, 768),) * 2, f"the display was left at {x.mode()}"
            assert x.cursor_visible(), "the cursor was left hidden"
    return case


def damaged_part_data_case(name):
    def case(args):
        """A file of the intro missing, cut short or replaced by garbage of the same size: the
        file named on standard error and status 1, from inside the show, whose window was
        shown before its first frame."""
        with XServer(640, 480) as x:
            for damage in DAMAGES:
                with Show(args, x.name, damaged={name: damage}) as show:
                    answer(x, "Escape")
                    assert show.wait() == 1, (damage, show.stderr_lines())
                    # A file that cannot even be opened is named with its folder and the reason.
                    opened = [f"vellmora: cannot open data/{name} in {show.dir}: "
                              "No such file or directory"] if damage == "missing" else []
                    assert show.stderr_lines() == opened + [f"vellmora: cannot load data/{name}"], \
                        (damage, show.stderr_lines())
                x.note_events()
            assert len(x.mapped_names) == 2 * len(DAMAGES), \
                f"a question and a show's window each time: {x.mapped_names}"
    return case


def case_damaged_music(args):
    """The music cut short or replaced by garbage of the same size (missing-music takes it
    away): either its stream cannot be made, which shows that box and ends with status 2, or
    the music plays what it can and the show runs on, to the logo after the tone's end and
    until Escape, status 0."""
    expected = ExpectedScreen(logo_picture(args.data), (0, 0, 640, 480), (0, 0, 640, 480))
    for damage in ("truncated", "garbage"):
        with XServer(640, 480) as x, Show(args, x.name, damaged={"music.mp3": damage}) as show:
            question = answer(x, "Escape")
            top = x.wait_window("the error box or the show's window",
                                lambda w: w.name == ERROR_CAPTION or
                                (w.name == "Vellmora" and w.window.id != question.window.id))
            if top.name == ERROR_CAPTION:
                x.grab().save_png(args.shot(f"{damage}-box"))
                x.press(top, "Return")
                assert show.wait() == SETUP_FAILED, (damage, show.stderr_lines())
                print(f"{damage} music: the box")
                continue
            wait_logo(x, expected).save_png(args.shot(f"{damage}-show"))
            x.press(top, "Escape")
            assert show.wait() == 0, (damage, show.stderr_lines())
            print(f"{damage} music: the show ran on")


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
    """A steady stream of pointer motion over the window delays frames but not the parts: the
    intro still hands over to the orbit part on time, and Escape still ends the show."""
    with XServer(640, 480) as x, Show(args, x.name) as show:
        window = show_window(x, answer(x, "Escape"))
        shown = time.monotonic()
        with x.pointer_stream(window) as stream:
            frame, _ = watch_parts(x, {"orbit": shows_orbit}, "orbit", pause=0.1)
            orbit = time.monotonic() - shown
            frame.save_png(args.shot("orbit"))
            x.press(window, "Escape")
            assert show.wait() == 0, show.stderr_lines()
        rate = stream.events / stream.seconds
        print(f"orbit part seen {orbit:.2f} s after the window; {rate:.0f} motion events a second")
        assert rate >= 100, f"only {rate:.0f} motion events a second"
        assert ORBIT_EARLIEST <= orbit <= ORBIT_LATEST, f"orbit part seen after {orbit:.2f} s"


def case_full_run(args):
    """Left alone, the show ends by itself after its four parts, with 0."""
    expected = ExpectedScreen(logo_picture(args.data), (0, 0, 640, 480), (0, 0, 640, 480))
    with XServer(640, 480) as x, Show(args, x.name) as show:
        answer(x, "Escape")
        wait_logo(x, expected).save_png(args.shot("000s"))
        next_shot = 15
        while show.process.poll() is None:
            time.sleep(0.5)
            if time.monotonic() - show.started >= next_shot:
                x.grab().save_png(args.shot(f"{next_shot:03d}s"))
                next_shot += 15
        assert show.wait() == 0, show.stderr_lines()
        assert time.monotonic() - show.started >= SHOW_MS / 1000, "the show ended early"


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
}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    parser.add_argument("--data", required=True)
    parser.add_argument("--shots", required=True)
    parser.add_argument("case", choices=sorted(CASES))
    args = parser.parse_args()
    args.shot = lambda step: os.path.join(args.shots, f"{args.case}-{step}.png")
    CASES[args.case](args)
    print(f"{args.case}: passed")


if __name__ == "__main__":
    sys.exit(main())
