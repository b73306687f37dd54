"""What the screen should show: the logo picture texel for texel, where a scaled picture
lands, and which part a screenshot shows."""

import os
import struct

from show_facts import LOGO_QUAD, PART_STARTS, PICTURE
from x_server import Timeout, wait_for

# How much later than its start in show time a screenshot may first show a part: the load
# times, its fade-in, the pace of screenshots on a busy machine.
PART_LATENESS = 30

# The picture at the screen's top-left corner, as a window or a display of its size shows it:
# left, top, width, height.
PICTURE_RECT = (0, 0) + PICTURE

# Full screen on a display of this size: where the 640 x 480 picture lands (left, top, width,
# height). 640 x 480 is the display's own mode; the others scale the picture to 4:3.
FULL_SCREENS = {
    "640x480": PICTURE_RECT,
    "1280x720": (160, 0, 960, 720),    # bars at the sides
    "1280x1024": (0, 32, 1280, 960),   # bars above and below
}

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


def logo_screen(data_dir, rect=PICTURE_RECT):
    """The logo texel for texel over rect (left, top, width, height) of the screen, a 640 x 480
    area."""
    return ExpectedScreen(logo_picture(data_dir), rect, rect)


def wait_logo(x, expected):
    """The first screenshot that shows the intro's logo held between its fades, as expected."""
    def logo_shown():
        frame = x.grab()
        return frame if not expected.mismatches(frame) else None

    return wait_for("the intro's logo, held between its fades", logo_shown, pause=0.05)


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
    logo = logo_screen(args.data)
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
