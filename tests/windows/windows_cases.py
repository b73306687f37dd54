#!/usr/bin/python3
"""vellmora.exe as a Windows viewer meets it, under Wine, each case with servers of its own: an
X server, a PulseAudio server whose null sink is the sound output, and the wineserver of the
prefix that make_prefix.py made (WINEPREFIX).
windows_cases.py --binary vellmora.exe --data DIR --shots DIR CASE, or --list"""

import contextlib
import glob
import os
import subprocess
import sys
import time
import zipfile
from xml.etree import ElementTree

from busy_loops import BusyLoops
from case_runner import Case, run
from part_runs import full_run, stop_during
from pe_resources import RT_MANIFEST, Executable
from screen import logo_screen, part_recognisers, shows_orbit, wait_logo
from show_facts import DATA_FILES, ERROR_CAPTION, LOGO_QUAD, PARTS, PICTURE, QUESTION, \
    SETUP_FAILED
from sound_server import RATE, SINK, PulseAudio
from sync_offsets import recorded
from viewer import answer, dismiss, show_window
from wine import ConsoleShow, WineSession, WineShow, windows_path
from x_server import ROOT_COLOUR, Timeout, XServer, wait_for
from Xlib import X, Xatom
from Xlib import error as xerror

# The question box's default button, and No's mnemonic: Windows gives Escape no meaning in a
# box without a Cancel button.
YES, NO = "Return", "n"


@contextlib.contextmanager
def windows_machine(screen, desktop=None, sink_options="", dpi=96, stream_ms=None):
    """The X server of size screen, the sound server and the wineserver, in a virtual desktop
    of size desktop or on the X screen itself, at dpi pixels per inch; with stream_ms, the
    sound server holds that many ms of each Windows program's stream."""
    with PulseAudio(sink_options) as sound, XServer(*screen) as x, \
            WineSession(os.environ["WINEPREFIX"], x, sound, desktop, dpi) as wine:
        if stream_ms:
            wine.env["PULSE_LATENCY_MSEC"] = str(stream_ms)
        yield x, sound, wine


def virtual_desktop(x):
    """The virtual desktop's X window, at its size now."""
    return x.wait_window("Wine's virtual desktop", lambda w: w.name.endswith(" - Wine desktop"))


def desktop_of_size(x, size):
    """The virtual desktop's X window if it has that size (width, height) now, else None."""
    desktop = virtual_desktop(x)
    return desktop if (desktop.width, desktop.height) == size else None


def in_desktop(x, desktop):
    """The Windows windows the desktop shows, as (name, (left, top, width, height)) on the
    screen: Wine gives each an X window of its own, inside the desktop's."""
    shown = []
    try:
        children = desktop.window.query_tree().children
    except xerror.XError:
        return shown  # the desktop is gone: Wine closes it when its last program ends
    for child in children:
        try:
            if child.get_attributes().map_state == X.IsViewable:
                g = child.get_geometry()
                shown.append((x.window_name(child),
                              (desktop.x + g.x, desktop.y + g.y, g.width, g.height)))
        except xerror.XError:
            continue  # gone while we looked
    return shown


def question_box(x, desktop):
    """Where the full-screen question lies on the screen (left, top, width, height), or None
    while the desktop does not show it."""
    return next((area for name, area in in_desktop(x, desktop)
                 if name == "Vellmora" and area[2:] != PICTURE), None)


def question_drawn(x, desktop):
    """Whether a screenshot shows the question box drawn: Wine maps the box's window before
    it draws the desktop and the box, and the bare screen shows through until then."""
    area = question_box(x, desktop)
    if area is None:
        return False
    left, top, width, height = area
    frame = x.grab()
    samples = [frame.pixel(sx, sy) for sy in range(top, top + height, 4)
               for sx in range(left, left + width, 4)
               if sx < frame.width and sy < frame.height]
    return samples and sum(sample == ROOT_COLOUR for sample in samples) < len(samples) // 20


def answer_in_desktop(x, show, key, shot=None, tries=6):
    """Answers the show's question in the virtual desktop, which passes keys on to the Windows
    window in front; the desktop's window. On a busy machine the box can be on the screen
    before it takes keys: the key is pressed again until the box has gone."""
    desktop = virtual_desktop(x)
    wait_for("the full-screen question", lambda: question_box(x, desktop) or
             show.process.poll() is not None)
    assert show.process.poll() is None, \
        f"the show ended with {show.process.returncode} before it asked: {show.stderr_lines()}"
    if shot:
        wait_for("the question drawn", lambda: question_drawn(x, desktop), 20)
        x.grab().save_png(shot)
    for attempt in range(tries):
        x.press(desktop, key)
        try:
            wait_for("the question to close", lambda: not question_box(x, desktop), 5)
            return desktop
        except Timeout:
            if attempt == tries - 1:
                raise


def client_area(window, size=PICTURE):
    """Where the client area of size (width, height) of a window lies on the screen (left, top,
    width, height): Wine draws the frame of a window it manages itself, a border as wide on
    each side and below, the caption above."""
    border = (window.width - size[0]) // 2
    return (window.x + border, window.y + window.height - size[1] - border) + size


def window_icons(x, window):
    """The icons that Wine gives the taskbars of X from the window's own or its class's, as
    {(width, height): ARGB values, rows top down}."""
    atom = x.display.intern_atom("_NET_WM_ICON")
    found = wait_for("the window's icons", lambda: window.window.get_full_property(
        atom, Xatom.CARDINAL), 10)
    values = [value & 0xFFFFFFFF for value in found.value]
    icons = {}
    while len(values) > 2:
        width, height = values[:2]
        icons[(width, height)] = values[2:2 + width * height]
        values = values[2 + width * height:]
    return icons


# The exe's icon group among its resources (platform/win32/vellmora.rc.in).
ICON_GROUP = 1

# SetThreadExecutionState's states: the display and the machine kept awake until further
# notice, while the show plays; then nothing kept awake any more.
AWAKE, RELEASED = 0x80000003, 0x80000000


def check_awake(show, end):
    """The show kept the display and the machine awake while it played, and let them sleep
    again when it ended (end: how)."""
    states = show.awake_states()
    assert states == [AWAKE, RELEASED], \
        f"execution states {[hex(state) for state in states]}, ended by {end}"


def case_window(args):
    """The question with its two buttons; No, by its key: a window whose outer corner is the
    screen's top-left, and a 640 x 480 client area under its caption that shows the logo texel
    for texel, the exe's icon for the taskbar; Escape: 0, the display kept awake until then."""
    with windows_machine((800, 600)) as (x, _, wine), \
            WineShow(args, wine, awake_trace=True) as show:
        x.wait_window("the full-screen question", lambda w: w.name == "Vellmora")
        texts = wine.window_texts("Vellmora")
        assert sorted(texts) == sorted([QUESTION, "&Yes", "&No"]), texts
        window = show_window(x, answer(x, NO, args.shot("question")))
        client = client_area(window)
        frame = wait_logo(x, logo_screen(args.data, client))
        frame.save_png(args.shot("window"))
        print(f"window {window}, its client area {client}")
        assert (window.x, window.y) == (0, 0), window
        left, top = client[0] - window.x, client[1] - window.y
        assert top > left, f"no caption above the client area: {window}"
        # The taskbar's and Alt+Tab's icon: the exe's own, not Windows' default one.
        icons, own = window_icons(x, window), Executable(args.binary).icons(ICON_GROUP)
        print(f"window icons {sorted(icons)}, the exe's {sorted(own)}")
        assert icons and all(icons[size] == own.get(size) for size in icons), \
            f"the window's icons {sorted(icons)} are not the exe's"
        x.press(window, "Escape")
        assert show.wait() == 0, show.stderr_lines()
        assert show.stderr_lines() == [], show.stderr_lines()
        check_awake(show, "Escape")


def show_window_of(x, question):
    """The show's window once the question has gone, or None."""
    return next((w for w in x.top_windows()
                 if w.name == "Vellmora" and w.window.id != question.window.id), None)


# How long the show is watched going on where a key must not stop it: many frames.
KEEPS_PLAYING_S = 3


def keeps_playing(show, what):
    time.sleep(KEEPS_PLAYING_S)
    assert show.process.poll() is None, \
        f"the show ended with {show.process.returncode} after {what}: {show.stderr_lines()}"


def case_escape_elsewhere(args):
    """Escape is the show's window's: pressed at the question before the show, and in another
    program while the show plays in its window, it does not stop the show, which a close
    request then ends with 0."""
    with windows_machine((1024, 768)) as (x, _, wine), WineShow(args, wine) as show:
        question = x.wait_window("the full-screen question", lambda w: w.name == "Vellmora")
        # Windows gives Escape no meaning in a box without a Cancel button: the box stays. On
        # a busy machine the box can be on the screen a moment before it takes keys.
        time.sleep(1)
        x.press(question, "Escape")
        window = None
        for _ in range(6):
            x.press(question, NO)
            with contextlib.suppress(Timeout):
                window = wait_for("the show's window", lambda: show_window_of(x, question), 5)
                break
        assert window, "the question was not answered"
        wait_logo(x, logo_screen(args.data, client_area(window)))
        keeps_playing(show, "Escape at the question")
        wine.start_program(["notepad"])
        notepad = x.wait_window("another program's window", lambda w: "Notepad" in w.name)
        x.press(notepad, "Escape")
        keeps_playing(show, "Escape in another program")
        # Wine does not always give the show's window the front again once the other program
        # is gone, so the show is ended by a close request rather than by Escape.
        x.request_close(notepad)
        wait_for("the other program's window to close",
                 lambda: all(w.window.id != notepad.window.id for w in x.top_windows()), 20)
        x.request_close(window)
        assert show.wait() == 0, show.stderr_lines()
        assert show.stderr_lines() == [], show.stderr_lines()


# A display at 150 %, and the show's window at that scale.
SCALED_DPI = 144
SCALED_PICTURE = (960, 720)


def scaled_logo_screen(data_dir, rect):
    """The logo as the show draws it at the size of rect itself: the 640 x 480 picture scaled
    into rect, but for a band of two pixels along the logo's edges, where the picture scaled
    blends the logo with the black around it and the show draws one or the other."""
    expected = logo_screen(data_dir, rect)
    scale = rect[2] / PICTURE[0]
    left, top = rect[0] + LOGO_QUAD[0] * scale, rect[1] + LOGO_QUAD[1] * scale
    right, bottom = left + LOGO_QUAD[2] * scale, top + LOGO_QUAD[3] * scale

    def on_edge(sx, sy):
        near_x = left - 2 <= sx <= right + 2 and top - 2 <= sy <= bottom + 2
        inside = left + 2 <= sx <= right - 2 and top + 2 <= sy <= bottom - 2
        return near_x and not inside

    expected.samples = [s for s in expected.samples if not on_edge(*s[0])]
    return expected


def case_window_scaled(args):
    """A display at 150 %: the window's client area is 960 x 720, and the show draws its logo
    over all of it; Escape: 0."""
    with windows_machine((1280, 1024), dpi=SCALED_DPI) as (x, _, wine), \
            WineShow(args, wine, options=("--window",)) as show:
        window = x.wait_window("the show's window", lambda w: w.name == "Vellmora")
        client = client_area(window, SCALED_PICTURE)
        wait_logo(x, scaled_logo_screen(args.data, client)).save_png(args.shot("window"))
        print(f"window {window}, its client area {client}")
        border = client[0] - window.x
        assert border >= 0 and client[1] - window.y > border, f"no frame around {client}"
        x.press(window, "Escape")
        assert show.wait() == 0, show.stderr_lines()
        assert show.stderr_lines() == [], show.stderr_lines()


def case_full_screen(args):
    """Yes, by its key, in a virtual desktop of 1280 x 1024: the desktop at 640 x 480 while the
    show plays, the logo texel for texel over all of it, the cursor hidden; after Escape,
    status 0 and the desktop's own size again."""
    with windows_machine((1280, 1024), desktop=(1280, 1024)) as (x, _, wine), \
            WineShow(args, wine) as show:
        desktop = answer_in_desktop(x, show, YES, args.shot("question"))
        wait_logo(x, logo_screen(args.data)).save_png(args.shot("screen"))
        playing = virtual_desktop(x)
        assert desktop_of_size(x, PICTURE), f"the desktop is {playing}"
        # The pointer over the picture: outside the desktop the X screen's own cursor shows.
        x.display.xtest_fake_input(X.MotionNotify, x=PICTURE[0] // 2, y=PICTURE[1] // 2)
        x.display.sync()
        wait_for("the cursor hidden over the picture", lambda: not x.cursor_visible(), 5)
        x.press(desktop, "Escape")
        assert show.wait() == 0, show.stderr_lines()
        restored = wait_for("the desktop's own size", lambda: desktop_of_size(x, (1280, 1024)),
                            10)
        print(f"desktop {playing} during the show, {restored} after it")


def show_covering(x, desktop):
    """Whether the show's window covers the desktop at 640 x 480 from its top-left corner."""
    return ("Vellmora", (desktop.x, desktop.y) + PICTURE) in in_desktop(x, desktop)


def case_switch_away(args):
    """Full screen in a virtual desktop of 1280 x 1024, another program brought to the front:
    the desktop at its own size again, the show's window out of the way and the show playing
    on; the show brought to the front again as Alt+Tab does: 640 x 480 again, the show's window
    over all of it and the cursor hidden over it; after Escape, status 0 and the desktop's own
    size."""
    own = (1280, 1024)
    with windows_machine(own, desktop=own) as (x, _, wine), WineShow(args, wine) as show:
        answer_in_desktop(x, show, YES)
        wait_logo(x, logo_screen(args.data))
        assert desktop_of_size(x, PICTURE), f"the desktop is {virtual_desktop(x)}"
        wine.start_program(["notepad"])
        desktop = wait_for("the desktop's own size with another program in front",
                           lambda: desktop_of_size(x, own), 20)
        wait_for("the other program shown", lambda: any(
            "Notepad" in name for name, _ in in_desktop(x, desktop)), 20)
        keeps_playing(show, "another program came to the front")
        shown = in_desktop(x, desktop)
        x.grab().save_png(args.shot("away"))
        print(f"away: desktop {desktop}, showing {shown}")
        assert not show_covering(x, desktop), f"the show's window stayed: {shown}"
        assert desktop_of_size(x, own), f"the desktop is {virtual_desktop(x)}"
        assert wine.bring_to_front("Vellmora"), "the show's window did not come to the front"
        desktop = wait_for("the desktop at 640 x 480 again", lambda: desktop_of_size(x, PICTURE),
                           20)
        wait_for("the show's window over the desktop", lambda: show_covering(x, desktop), 20)
        x.display.xtest_fake_input(X.MotionNotify, x=PICTURE[0] // 2, y=PICTURE[1] // 2)
        x.display.sync()
        wait_for("the cursor hidden over the picture", lambda: not x.cursor_visible(), 5)
        x.grab().save_png(args.shot("back"))
        print(f"back: desktop {desktop}, showing {in_desktop(x, desktop)}")
        x.press(desktop, "Escape")
        assert show.wait() == 0, show.stderr_lines()
        assert show.stderr_lines() == [], show.stderr_lines()
        wait_for("the desktop's own size", lambda: desktop_of_size(x, own), 10)


@contextlib.contextmanager
def full_screen_show(args, **show_args):
    """The show answered Yes in a virtual desktop as large as the X screen, 640 x 480, so that
    a screenshot holds its picture and nothing else, from the logo on (before it the bare
    desktop may still show): the screen, the desktop's window, the show."""
    with windows_machine(PICTURE, desktop=PICTURE) as (x, _, wine), \
            WineShow(args, wine, **show_args) as show:
        desktop = answer_in_desktop(x, show, YES)
        try:
            wait_logo(x, logo_screen(args.data))
        except Timeout as missing:
            x.grab().save_png(args.shot("no-logo"))
            raise Timeout(f"{missing}; the desktop shows {in_desktop(x, desktop)}, the show "
                          f"{'runs' if show.process.poll() is None else 'has ended'}, its "
                          f"errors: {show.stderr_lines()}") from None
        yield x, desktop, show


def escape_case(part):
    def case(args):
        """Escape during the part, once a screenshot shows it after all the earlier parts in
        their order: status 0."""
        with full_screen_show(args) as (x, desktop, show):
            stop_during(x, show, part_recognisers(args), part, args.shot,
                        lambda: x.press(desktop, "Escape"))
    return case


def case_close(args):
    """The window closed during the intro, as a window manager's close button or Alt+F4 asks
    it: status 0, the display kept awake until then."""
    with windows_machine((800, 600)) as (x, _, wine), \
            WineShow(args, wine, awake_trace=True) as show:
        window = show_window(x, answer(x, NO))
        wait_logo(x, logo_screen(args.data, client_area(window)))
        x.request_close(window)
        assert show.wait() == 0, show.stderr_lines()
        assert show.stderr_lines() == [], show.stderr_lines()
        check_awake(show, "a close request")


def case_full_run(args):
    """Left alone, the show plays its four parts in their order, each recognised on a
    screenshot, and ends by itself with 0, not before the parts' total length, the display
    kept awake until then."""
    with full_screen_show(args, awake_trace=True) as (x, _, show):
        full_run(x, show, part_recognisers(args), args.shot)
        check_awake(show, "its end")


def case_missing_music(args):
    """No data/music.mp3: the box that says so, and status 2 once it is closed; the line on
    standard error names the file and the folder."""
    with windows_machine((800, 600)) as (x, _, wine), \
            WineShow(args, wine, damaged={"music.mp3": "missing"}) as show:
        answer(x, NO)
        box = x.wait_window("the error box", lambda w: w.name == ERROR_CAPTION)
        x.grab().save_png(args.shot("box"))
        texts = wine.window_texts(ERROR_CAPTION)
        assert sorted(texts) == sorted(["Error creating file stream from disk.", "OK"]), texts
        dismiss(x, box, "the error box")
        assert show.wait() == SETUP_FAILED, show.stderr_lines()
        assert show.stderr_lines() == [
            f"vellmora: cannot open data/music.mp3 in {windows_path(show.dir)}: "
            "No such file or directory"], show.stderr_lines()


def case_missing_codec(args):
    """A Windows without an MP3 codec, as Windows' N editions come: the music's box, status 2
    once it is closed, and a line that names the missing codec and where to get it."""
    # Wine's MPEG Layer-3 codecs, which the Audio Compression Manager then cannot load.
    no_codec = {"WINEDLLOVERRIDES": "winemp3.acm,l3codeca.acm=d"}
    with windows_machine((800, 600)) as (x, _, wine), \
            WineShow(args, wine, env=no_codec) as show:
        answer(x, NO)
        box = x.wait_window("the error box", lambda w: w.name == ERROR_CAPTION)
        texts = wine.window_texts(ERROR_CAPTION)
        assert sorted(texts) == sorted(["Error creating file stream from disk.", "OK"]), texts
        dismiss(x, box, "the error box")
        assert show.wait() == SETUP_FAILED, show.stderr_lines()
        assert show.stderr_lines() == [
            "vellmora: cannot play data/music.mp3: Windows has no MPEG Layer-3 codec (on its "
            "N editions, the Media Feature Pack brings it)"], show.stderr_lines()


def case_missing_part_file(args):
    """The intro's picture missing: status 1 from inside the show, the file named, the display
    kept awake until then."""
    with windows_machine((800, 600)) as (x, _, wine), \
            WineShow(args, wine, awake_trace=True, damaged={"intro.bmp": "missing"}) as show:
        answer(x, NO)
        assert show.wait() == 1, show.stderr_lines()
        assert show.stderr_lines()[-1:] == ["vellmora: cannot load data/intro.bmp: "
                                            "No such file or directory"], show.stderr_lines()
        check_awake(show, "the load failure")


def case_console_letters(args):
    """Started from a command prompt in a folder named with a letter beyond ASCII, the intro's
    picture missing: the console shows the line that names the file and that folder with its
    letter as it is; status 1."""
    with windows_machine((800, 600)) as (x, _, wine), \
            ConsoleShow(args, wine, damaged={"intro.bmp": "missing"},
                        options=("--window",)) as show:
        assert show.wait() == 1, show.console_lines()
        lines = show.console_lines()
        print(f"the console shows {lines}")
        assert f"vellmora: cannot open data/intro.bmp in {windows_path(show.dir)}: No such " \
               "file or directory" in lines, lines


# The gaps in the music as heard that fail the sync cases: a buffer that ran dry.
LONGEST_GAP_MS = 20
# Wine's PulseAudio driver rewinds its stream at the start; a null sink's monitor that
# follows the rewind loses about a second of it.
NO_REWINDS = "norewinds=1"
# Windows' audio engine runs apart from the show, at its own priority, and plays from the
# show's half second in its mixer. Wine's PulseAudio driver instead keeps three of its 10 ms
# periods in the server, handed over by a thread of Wine's in the show's process, so a stall
# of that process beyond 30 ms is heard there as a gap. Asking libpulse for 200 ms makes the
# server hold what the show has given, as Windows' engine does; a feeder that stalls for
# longer than the show's buffer is still heard.
WINDOWS_ENGINE_MS = 200


def sync_case(busy):
    def case(args):
        """The music through Wine's PulseAudio driver, recorded on a null sink with the
        picture, beside busy loops or none: the music as the MP3 decodes it, with no silent gap
        longer than 20 ms; the picture's offsets from it printed, failing beyond 60 ms."""
        with windows_machine(PICTURE, desktop=PICTURE, sink_options=NO_REWINDS,
                             stream_ms=WINDOWS_ENGINE_MS) as \
                (x, sound, wine), BusyLoops(busy), \
                recorded(x, sound, args.data, LONGEST_GAP_MS + 1) as run:
            with WineShow(args, wine, tone=False) as show:
                desktop = answer_in_desktop(x, show, YES)
                with run.shown(show):
                    wait_logo(x, logo_screen(args.data))
                    run.play_past_orbit(x, desktop)
        print(f"busy loops: {busy}; silent gaps over {LONGEST_GAP_MS} ms: {len(run.gaps)}; "
              f"new pictures recorded: {run.pictures_per_second:.0f} a second")
        run.print_figures()
        assert not run.gaps, f"{len(run.gaps)} silent gaps over {LONGEST_GAP_MS} ms in the music"
        heard_7s = run.figures["music heard at 7 s after its start"] - 7000
        assert abs(heard_7s) <= LONGEST_GAP_MS, \
            f"the music's 7 s heard {heard_7s:+.1f} ms after its start"
        run.check("logo fade-in vs music start", "orbit's first frame vs music at 7 s")
    return case


def streams(sound):
    """The indices of the streams that play into the sound server."""
    return [line.split("\t")[0]
            for line in sound.pactl("list", "short", "sink-inputs").stdout.splitlines()]


def heard(sound, seconds=1.0):
    """Whether anything but silence reaches the null sink's monitor within seconds."""
    recorder = subprocess.Popen(["parec", "--raw", f"--device={SINK}.monitor"],
                                env=sound.env(os.environ), stdout=subprocess.PIPE)
    try:
        recorded, _ = recorder.communicate(timeout=seconds)
    except subprocess.TimeoutExpired:
        recorder.kill()
        recorded, _ = recorder.communicate()
    return any(recorded)


def null_sink_module(sound):
    """The index of the module that made the null sink."""
    for line in sound.pactl("list", "short", "modules").stdout.splitlines():
        index, name, arguments = (line.split("\t") + [""])[:3]
        if name == "module-null-sink" and f"sink_name={SINK}" in arguments.split():
            return index
    raise AssertionError("no null sink")


def case_sound_lost(args):
    """The sound output taken away during the intro, as when a device is unplugged, and a new
    one given: the picture goes on into the orbit part, the music goes on on the new output,
    and Escape ends the show with 0."""
    with windows_machine(PICTURE, desktop=PICTURE) as (x, sound, wine), \
            WineShow(args, wine, tone=False) as show:
        desktop = answer_in_desktop(x, show, YES)
        wait_logo(x, logo_screen(args.data))
        [lost] = wait_for("the music's stream", lambda: streams(sound), 10)
        sound.pactl("unload-module", null_sink_module(sound))
        wait_for("the music's stream gone", lambda: not streams(sound), 10)
        sound.pactl("load-module", "module-null-sink", f"sink_name={SINK}", f"rate={RATE}")
        sound.pactl("set-default-sink", SINK)
        wait_for("the music on the new output", lambda: streams(sound), 10)
        # A null sink made with its defaults holds well over a second before its monitor.
        assert heard(sound, 5), "the new output is silent"
        wait_for("the orbit part", lambda: shows_orbit(x.grab()), 15)
        x.grab().save_png(args.shot("orbit"))
        assert show.process.poll() is None, show.stderr_lines()
        x.press(desktop, "Escape")
        assert show.wait() == 0, show.stderr_lines()


# What a Windows exe may import: Windows' own DLLs, the C runtime included.
WINDOWS_DLLS = {"KERNEL32.dll", "USER32.dll", "GDI32.dll", "OPENGL32.dll", "GLU32.dll",
                "ole32.dll", "MSACM32.dll", "msvcrt.dll"}


def case_zip(args):
    """The release zip beside the exe: the exe itself, the data's files as the build made
    them, README.txt and LICENSE.txt with Windows line ends, nothing else; the exe imports
    only Windows' own DLLs."""
    zips = glob.glob(os.path.join(os.path.dirname(args.binary), "vellmora-*-win64.zip"))
    assert len(zips) == 1, f"one release zip expected beside {args.binary}: {zips}"
    data = sorted(name for name in os.listdir(args.data) if not name.startswith("."))
    assert data == sorted(DATA_FILES), data
    with zipfile.ZipFile(zips[0]) as release:
        names = sorted(release.namelist())
        assert names == sorted(["vellmora.exe", "README.txt", "LICENSE.txt"] +
                               [f"data/{name}" for name in data]), names
        with open(args.binary, "rb") as exe:
            assert release.read("vellmora.exe") == exe.read(), "the zip holds another exe"
        for name in data:
            with open(os.path.join(args.data, name), "rb") as built:
                assert release.read(f"data/{name}") == built.read(), f"data/{name} differs"
        for text in ("README.txt", "LICENSE.txt"):
            lines = release.read(text).split(b"\n")
            assert lines[-1] == b"" and all(line.endswith(b"\r") for line in lines[:-1]), \
                f"{text} has a line without a Windows line end"
    check_manifest(Executable(args.binary).resource(RT_MANIFEST, MANIFEST_ID))
    headers = subprocess.run(["x86_64-w64-mingw32-objdump", "-p", args.binary],
                             capture_output=True, text=True, check=True).stdout
    imports = sorted(line.split()[-1] for line in headers.splitlines()
                     if line.strip().startswith("DLL Name:"))
    print(f"{os.path.basename(zips[0])}: {os.path.getsize(zips[0])} bytes; vellmora.exe: "
          f"{os.path.getsize(args.binary)} bytes, imports {', '.join(imports)}")
    assert imports and set(imports) <= WINDOWS_DLLS, f"imports {imports}"


# The manifest Windows reads from a process's exe, and its elements' names.
MANIFEST_ID = 1
ASM_V1, ASM_V3 = "urn:schemas-microsoft-com:asm.v1", "urn:schemas-microsoft-com:asm.v3"
COMPATIBILITY = "urn:schemas-microsoft-com:compatibility.v1"
SETTINGS_2005 = "http://schemas.microsoft.com/SMI/2005/WindowsSettings"
SETTINGS_2016 = "http://schemas.microsoft.com/SMI/2016/WindowsSettings"
# The Windows versions the exe declares it was made for: 7, 8, 8.1, 10 and 11.
SUPPORTED_OS = {"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}", "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",
                "{1f676c76-80e1-4239-95bb-83d0f6d0da78}", "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"}


def check_manifest(manifest):
    """The exe's manifest: made for Windows 7 to 11, the common controls of version 6, its own
    scaling with each display's, no administrator rights asked for."""
    assert manifest, "the exe has no manifest (resource type 24, id 1)"
    root = ElementTree.fromstring(manifest)
    assert root.tag == f"{{{ASM_V1}}}assembly", root.tag
    supported = {element.get("Id") for element in
                 root.iter(f"{{{COMPATIBILITY}}}supportedOS")}
    assert supported == SUPPORTED_OS, supported
    dependencies = [(element.get("name"), element.get("version"))
                    for element in root.iter(f"{{{ASM_V1}}}assemblyIdentity")]
    assert ("Microsoft.Windows.Common-Controls", "6.0.0.0") in dependencies, dependencies
    settings = root.find(f"{{{ASM_V3}}}application/{{{ASM_V3}}}windowsSettings")
    assert settings is not None, "no windowsSettings in the manifest"
    assert settings.findtext(f"{{{SETTINGS_2005}}}dpiAware").strip() == "true/pm"
    awareness = settings.findtext(f"{{{SETTINGS_2016}}}dpiAwareness")
    assert awareness.split(",")[0].strip() == "PerMonitorV2", awareness
    level = root.find(f".//{{{ASM_V3}}}requestedExecutionLevel")
    assert level is not None and level.get("level") == "asInvoker", "no asInvoker level"


def windows_case(case, prefix, timeout=150, cost=0, label="windows", serial=False):
    """A case for ctest, in the Wine prefix that make_prefix.py makes for it."""
    return Case(case, timeout, label, serial=serial, cost=cost, prefix=prefix)


# Escape in each part: the Wine prefix it runs in, ctest's limit, its cost.
ESCAPES = {"orbit": (1, 150, 0), "intro": (2, 150, 0), "flythrough": (2, 150, 100),
           "credits": (2, 300, 100)}

# Each Wine prefix runs one case at a time (one wineserver, one registry); two let two cases run
# side by side. The long runs go first, so that the two prefixes finish together: the full run
# takes the whole show, Escape in the credits most of it. The sync cases measure timing, and
# run alone.
CASES = {
    "full-run": windows_case(case_full_run, 1, 300, cost=100),
    **{f"escape-during-{part}": windows_case(escape_case(part), *ESCAPES[part])
       for part in PARTS},
    "window": windows_case(case_window, 1),
    "window-scaled": windows_case(case_window_scaled, 1),
    "escape-elsewhere": windows_case(case_escape_elsewhere, 2),
    "close": windows_case(case_close, 1),
    "missing-music": windows_case(case_missing_music, 1),
    "missing-codec": windows_case(case_missing_codec, 2),
    "sync-quiet": windows_case(sync_case(0), 1, serial=True),
    "sound-lost": windows_case(case_sound_lost, 2),
    "full-screen": windows_case(case_full_screen, 2),
    "switch-away": windows_case(case_switch_away, 2),
    "missing-part-file": windows_case(case_missing_part_file, 2),
    "console-letters": windows_case(case_console_letters, 2),
    # Beside two busy loops on a machine that others load too, Wine's sound path and picture
    # fall behind where the Linux show's keep up: figures on request (ctest -L windows-busy -V),
    # not a verdict in every run.
    "sync-busy": windows_case(sync_case(2), 2, label="windows-busy", serial=True),
    # The release zip's files and the exe's imports: no Wine needed.
    "zip": Case(case_zip, 60, "windows"),
}


if __name__ == "__main__":
    sys.exit(run(CASES))
