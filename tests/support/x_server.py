"""An X server of a test's own (Xvfb, no window manager) and what a viewer does on it: look at
the screen, press keys, move the pointer, ask a window to close, as a window manager would; and
the display's video modes, as a monitor offers them."""

import collections
import math
import os
import select
import struct
import subprocess
import threading
import time
import zlib

from Xlib import X, XK, Xatom
from Xlib import display as xdisplay
from Xlib import error as xerror
from Xlib.ext import randr
from Xlib.protocol import event as xevent

# The bare root window is painted this colour, so any of it on screen means uncovered screen.
ROOT_COLOUR = (255, 0, 255)


class Timeout(AssertionError):
    pass


def start_child(argv, **popen_args):
    """Popen for a server or a show that dies with this process, even when it is killed outright
    (as ctest does at a time-out), so that no Xvfb or show outlives its test."""
    return subprocess.Popen(["setpriv", "--pdeathsig", "KILL", "--", *argv], **popen_args)


def stop_child(process, seconds=10):
    """Terminates the process and waits for it; kills it if it outlasts seconds."""
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout=seconds)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def wait_for(what, condition, seconds=60.0, pause=0.1):
    """Polls condition until it returns something true, and returns that; fails after seconds."""
    deadline = time.monotonic() + seconds
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() > deadline:
            raise Timeout(f"timed out waiting for {what}")
        time.sleep(pause)


class Frame:
    """A screenshot: width x height RGB pixels, top row first."""

    def __init__(self, width, height, rgb):
        self.width = width
        self.height = height
        self.rgb = rgb

    def pixel(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.rgb[i:i + 3])

    def samples(self, top=0, bottom=None, step=4):
        """Every step-th pixel of every step-th row from row top up to row bottom."""
        bottom = self.height if bottom is None else bottom
        return [self.pixel(x, y) for y in range(top, bottom, step)
                for x in range(0, self.width, step)]

    def count(self, colour):
        r, g, b = colour
        return sum(1 for i in range(0, len(self.rgb), 3)
                   if self.rgb[i] == r and self.rgb[i + 1] == g and self.rgb[i + 2] == b)

    def save_png(self, path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        row = 3 * self.width
        raw = b"".join(b"\0" + bytes(self.rgb[y * row:(y + 1) * row]) for y in range(self.height))

        def chunk(kind, body):
            return (struct.pack(">I", len(body)) + kind + body +
                    struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

        with open(path, "wb") as out:
            out.write(b"\x89PNG\r\n\x1a\n")
            header = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)  # 8-bit RGB
            out.write(chunk(b"IHDR", header))
            out.write(chunk(b"IDAT", zlib.compress(raw, 6)))
            out.write(chunk(b"IEND", b""))


class TopWindow:
    def __init__(self, window, name, x, y, width, height):
        self.window = window
        self.name = name
        self.x, self.y, self.width, self.height = x, y, width, height

    def __repr__(self):
        return f"'{self.name}' {self.width}x{self.height}+{self.x}+{self.y}"


class XServer:
    """Xvfb on a free display number, one screen of width x height at 24 bits."""

    def __init__(self, width, height):
        self.width = width
        self.height = height
        read_end, write_end = os.pipe()
        self.process = start_child(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        try:
            with os.fdopen(read_end) as numbers:
                self.name = f":{self._display_number(numbers)}"
            self._connect()
        except BaseException:
            stop_child(self.process)
            raise

    @staticmethod
    def _display_number(numbers, seconds=30):
        """The number Xvfb writes once it listens for clients."""
        if not select.select([numbers], [], [], seconds)[0]:
            raise Timeout(f"Xvfb gave no display number in {seconds} s")
        number = numbers.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        return number

    def _connect(self):
        self.display = xdisplay.Display(self.name)
        self.root = self.display.screen().root
        r, g, b = ROOT_COLOUR
        # Map events of every top-level window, to see which windows ever appeared.
        self.root.change_attributes(background_pixel=(r << 16) | (g << 8) | b,
                                    event_mask=X.SubstructureNotifyMask)
        self.root.clear_area()
        self.display.sync()
        self.mapped_names = []
        # Names of the windows seen by top_windows, for a window that is gone by the time its
        # map event is read (an error box found, answered and closed in between).
        self.seen_names = {}
        # How often each window was unmapped. A client that opens a connection of its own for
        # each window (SDL's message boxes do) can give the next window the same id, so only
        # the unmap tells a closed window from the one that took its place.
        self.unmaps = collections.Counter()

    def close(self):
        try:
            self.display.close()
        finally:
            stop_child(self.process)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def window_name(self, window):
        utf8_name = (self.display.intern_atom("_NET_WM_NAME"),
                     self.display.intern_atom("UTF8_STRING"))
        for atom, kind in (utf8_name, (Xatom.WM_NAME, Xatom.STRING)):
            prop = window.get_full_property(atom, kind)
            if prop and prop.value:
                value = prop.value
                return value.decode("utf-8") if isinstance(value, bytes) else str(value)
        return ""

    def note_events(self):
        """Records the names of the windows mapped since the previous call."""
        while self.display.pending_events():
            ev = self.display.next_event()
            if ev.type == X.MapNotify:
                try:
                    self.mapped_names.append(self.window_name(ev.window))
                except xerror.XError:
                    self.mapped_names.append(self.seen_names.get(ev.window.id, "(gone)"))
            elif ev.type == X.UnmapNotify:
                self.unmaps[ev.window.id] += 1

    def top_windows(self):
        """The mapped top-level windows, bottom of the stack first."""
        self.note_events()
        found = []
        for child in self.root.query_tree().children:
            try:
                if child.get_attributes().map_state != X.IsViewable:
                    continue
                geometry = child.get_geometry()
                origin = self.root.translate_coords(child, 0, 0)
                name = self.window_name(child)
                self.seen_names[child.id] = name
                found.append(TopWindow(child, name, origin.x, origin.y,
                                       geometry.width, geometry.height))
            except xerror.XError:
                continue  # gone while we looked
        return found

    def wait_window(self, what, test, seconds=60.0):
        return wait_for(what, lambda: next((w for w in self.top_windows() if test(w)), None),
                        seconds)

    def focus(self, top):
        """Gives the window the keyboard. Focusing the window that has it already changes
        nothing: the server sends no focus events."""
        top.window.set_input_focus(X.RevertToParent, X.CurrentTime)
        self.display.sync()

    def press(self, top, key):
        """Focuses the window and types the key (an X keysym name: "Return", "Escape")."""
        self.focus(top)
        code = self.display.keysym_to_keycode(XK.string_to_keysym(key))
        self.display.xtest_fake_input(X.KeyPress, code)
        self.display.xtest_fake_input(X.KeyRelease, code)
        self.display.sync()

    def request_close(self, top):
        """What a window manager sends for the title bar's close button or Alt+F4."""
        protocols = self.display.intern_atom("WM_PROTOCOLS")
        delete = self.display.intern_atom("WM_DELETE_WINDOW")
        message = xevent.ClientMessage(window=top.window, client_type=protocols,
                                       data=(32, [delete, X.CurrentTime, 0, 0, 0]))
        top.window.send_event(message, event_mask=X.NoEventMask)
        self.display.sync()

    def add_mode(self, width, height):
        """Offers the screen's one output a further video mode, as a monitor with more than one
        mode would; the screen keeps its current mode."""
        resources = randr.get_screen_resources(self.root)
        name = f"{width}x{height}"
        timing = dict(id=0, width=width, height=height, dot_clock=width * height * 60,
                      h_sync_start=width, h_sync_end=width, h_total=width, h_skew=0,
                      v_sync_start=height, v_sync_end=height, v_total=height,
                      name_length=len(name), flags=0)
        mode = randr.create_mode(self.root, timing, name).mode
        randr.add_output_mode(self.display, resources.outputs[0], mode)
        self.display.sync()

    def mode(self):
        """The size of the video mode the screen's output shows now, and of the screen."""
        resources = randr.get_screen_resources(self.root)
        output = randr.get_output_info(self.display, resources.outputs[0],
                                       resources.config_timestamp)
        crtc = randr.get_crtc_info(self.display, output.crtc, resources.config_timestamp)
        screen = self.root.get_geometry()
        return (crtc.width, crtc.height), (screen.width, screen.height)

    def pointer_stream(self, top):
        """Moves the pointer round and round over the window until the with-block ends."""
        return PointerStream(self.name, top)

    def cursor_visible(self):
        """Whether the cursor on screen has any opaque pixel."""
        self.display.xfixes_query_version()
        image = self.display.xfixes_get_cursor_image(self.root)
        return any((argb >> 24) & 0xFF for argb in image.cursor_image)

    def grab(self):
        """The whole screen, at the size the current video mode gives it."""
        geometry = self.root.get_geometry()
        width, height = geometry.width, geometry.height
        raw = self.root.get_image(0, 0, width, height, X.ZPixmap, 0xFFFFFFFF).data
        rgb = bytearray(width * height * 3)
        rgb[0::3] = raw[2::4]  # 24-bit TrueColor arrives as B, G, R, pad
        rgb[1::3] = raw[1::4]
        rgb[2::3] = raw[0::4]
        return Frame(width, height, rgb)


class PointerStream:
    """A steady stream of pointer motion over a window, about one event a millisecond, sent
    from a thread with a connection of its own. Once it has ended: how many events it sent in
    how many seconds."""

    def __init__(self, display_name, top):
        self.display = xdisplay.Display(display_name)
        self.top = top
        self.events = 0
        self.seconds = 0.0
        self.stopping = threading.Event()
        self.thread = threading.Thread(target=self._move)

    def _move(self):
        cx, cy = self.top.x + self.top.width // 2, self.top.y + self.top.height // 2
        radius = min(self.top.width, self.top.height) // 3
        while not self.stopping.is_set():
            angle = self.events * 0.05
            self.display.xtest_fake_input(X.MotionNotify, x=cx + int(radius * math.cos(angle)),
                                          y=cy + int(radius * math.sin(angle)))
            self.events += 1
            if self.events % 10 == 0:
                self.display.sync()
                time.sleep(0.01)

    def __enter__(self):
        self.seconds = time.monotonic()
        self.thread.start()
        return self

    def __exit__(self, *exc):
        self.stopping.set()
        self.thread.join()
        self.seconds = time.monotonic() - self.seconds
        self.display.close()
