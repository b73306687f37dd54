#!/usr/bin/python3
"""The real vellmora as a viewer meets it, each case on an X server of its own:
show_cases.py --binary PATH --data DIR --shots DIR CASE"""

import argparse
import os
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

# Full screen on a display of this size: where the 640 x 480 picture lands (left, top, width,
# height). 640 x 480 is the display's own mode; the others scale the picture to 4:3.
FULL_SCREENS = {
    "640x480": (0, 0, 640, 480),
    "1280x720": (160, 0, 960, 720),    # bars at the sides
    "1280x1024": (0, 32, 1280, 960),   # bars above and below
}

# Set-up failures: what the case takes away, and the text of the one error box.
FAILURES = {
    "missing-music": ({"music": False}, "Error creating file stream from disk."),
    "no-audio-device": ({"audio_driver": "no-such-driver"}, "Fail to initialize the sound system."),
}


def make_tone(path):
    subprocess.run(["ffmpeg", "-loglevel", "error", "-y", "-f", "lavfi",
                    "-i", "sine=frequency=440:duration=3", "-c:a", "libmp3lame", path], check=True)


class Show:
    """vellmora started in a scratch directory whose data/ holds the generated data files (but
    those named missing) and, as data/music.mp3, a short tone of the test's own (or nothing)."""

    def __init__(self, args, display=None, music=True, missing=(), audio_driver="dummy",
                 video_driver=None):
        self.dir = tempfile.mkdtemp(prefix="vellmora-e2e-")
        data = os.path.join(self.dir, "data")
        os.mkdir(data)
        for name in os.listdir(args.data):
            if name != "music.mp3" and name not in missing and not name.startswith("."):
                os.symlink(os.path.join(args.data, name), os.path.join(data, name))
        if music:
            make_tone(os.path.join(data, "music.mp3"))
        env = dict(os.environ, SDL_AUDIODRIVER=audio_driver)
        env.pop("WAYLAND_DISPLAY", None)  # the test's own X server, or no display at all
        env.pop("DISPLAY", None)
        if display:
            env["DISPLAY"] = display
        if video_driver:
            env["SDL_VIDEODRIVER"] = video_driver
        self.errors = open(os.path.join(self.dir, "stderr.txt"), "w+")
        self.started = time.monotonic()
        self.process = subprocess.Popen([args.binary], cwd=self.dir, env=env,
                                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=self.errors)

    def wait(self, seconds=60):
        """The exit status, once the process has ended."""
        return self.process.wait(timeout=seconds)

    def stderr_lines(self):
        self.errors.seek(0)
        return self.errors.read().splitlines()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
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


def case_close_request(args):
    """A window manager's close request (close button, Alt+F4) ends the show with 0."""
    with XServer(640, 480) as x, Show(args, x.name) as show:
        window = show_window(x, answer(x, "Escape"))
        x.grab().save_png(args.shot("before-close"))
        x.request_close(window)
        assert show.wait() == 0, show.stderr_lines()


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
        settings, text = FAILURES[name]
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
            assert show.stderr_lines() == [f"Vellmora: {QUESTION}", f"{ERROR_CAPTION}: {text}"], \
                show.stderr_lines()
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


def case_missing_picture(args):
    """A part's data file missing: the file named on standard error and status 1, from inside
    the show, whose window was shown before its first frame."""
    with XServer(640, 480) as x, Show(args, x.name, missing=("intro.bmp",)) as show:
        answer(x, "Escape")
        assert show.wait() == 1, show.stderr_lines()
        assert show.stderr_lines() == ["vellmora: cannot load data/intro.bmp"], show.stderr_lines()
        x.note_events()
        assert len(x.mapped_names) == 2, f"the question and the show's window: {x.mapped_names}"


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
    "close-request": case_close_request,
    **{f"full-screen-{screen}": full_screen_case(screen) for screen in FULL_SCREENS},
    **{name: failure_case(name) for name in FAILURES},
    "no-display": case_no_display,
    "missing-picture": case_missing_picture,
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
