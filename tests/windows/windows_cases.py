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
import zipfile

from busy_loops import BusyLoops
from case_runner import Case, run
from part_runs import full_run, stop_during
from screen import logo_screen, part_recognisers, wait_logo
from show_facts import DATA_FILES, ERROR_CAPTION, PARTS, PICTURE, QUESTION, SETUP_FAILED
from sound_server import PulseAudio
from sync_offsets import recorded
from viewer import answer, dismiss, show_window
from wine import WineSession, WineShow
from x_server import Timeout, XServer, wait_for
from Xlib import X
from Xlib import error as xerror

# The question box's default button, and No's mnemonic: Windows gives Escape no meaning in a
# box without a Cancel button.
YES, NO = "Return", "n"


@contextlib.contextmanager
def windows_machine(screen, desktop=None, sink_options=""):
    """The X server of size screen, the sound server and the wineserver, in a virtual desktop
    of size desktop or on the X screen itself."""
    with PulseAudio(sink_options) as sound, XServer(*screen) as x, \
            WineSession(os.environ["WINEPREFIX"], x, sound, desktop) as wine:
        yield x, sound, wine


def virtual_desktop(x):
    """The virtual desktop's X window, at its size now."""
    return x.wait_window("Wine's virtual desktop", lambda w: w.name.endswith(" - Wine desktop"))


def desktop_of_size(x, size):
    """The virtual desktop's X window if it has that size (width, height) now, else None."""
    desktop = virtual_desktop(x)
    return desktop if (desktop.width, desktop.height) == size else None


def in_desktop(x, desktop):
    """The Windows windows the desktop shows, as (name, width, height): Wine gives each an X
    window of its own, inside the desktop's."""
    shown = []
    try:
        children = desktop.window.query_tree().children
    except xerror.XError:
        return shown  # the desktop is gone: Wine closes it when its last program ends
    for child in children:
        try:
            if child.get_attributes().map_state == X.IsViewable:
                geometry = child.get_geometry()
                shown.append((x.window_name(child), geometry.width, geometry.height))
        except xerror.XError:
            continue  # gone while we looked
    return shown


def question_in_desktop(x, desktop):
    return any(name == "Vellmora" and (width, height) != PICTURE
               for name, width, height in in_desktop(x, desktop))


def answer_in_desktop(x, show, key, shot=None, tries=6):
    """Answers the show's question in the virtual desktop, which passes keys on to the Windows
    window in front; the desktop's window. On a busy machine the box can be on the screen
    before it takes keys: the key is pressed again until the box has gone."""
    desktop = virtual_desktop(x)
    wait_for("the full-screen question", lambda: question_in_desktop(x, desktop) or
             show.process.poll() is not None)
    assert show.process.poll() is None, \
        f"the show ended with {show.process.returncode} before it asked: {show.stderr_lines()}"
    if shot:
        x.grab().save_png(shot)
    for attempt in range(tries):
        x.press(desktop, key)
        try:
            wait_for("the question to close", lambda: not question_in_desktop(x, desktop), 5)
            return desktop
        except Timeout:
            if attempt == tries - 1:
                raise


def windows_path(path):
    """A Linux path as the show sees it under Wine: on drive Z."""
    return "Z:" + path.replace("/", "\\")


def client_area(window):
    """Where the client area of a window lies on the screen (left, top, width, height): Wine
    draws the frame of a window it manages itself, a border as wide on each side and below,
    the caption above."""
    border = (window.width - PICTURE[0]) // 2
    return (window.x + border, window.y + window.height - PICTURE[1] - border) + PICTURE


def case_window(args):
    """The question with its two buttons; No, by its key: a window whose outer corner is the
    screen's top-left, and a 640 x 480 client area under its caption that shows the logo texel
    for texel; Escape: 0."""
    with windows_machine((800, 600)) as (x, _, wine), WineShow(args, wine) as show:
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


@contextlib.contextmanager
def full_screen_show(args, **show_args):
    """The show answered Yes in a virtual desktop as large as the X screen, 640 x 480, so that
    a screenshot holds its picture and nothing else, from the logo on (before it the bare
    desktop may still show): the screen, the desktop's window, the show."""
    with windows_machine(PICTURE, desktop=PICTURE) as (x, _, wine), \
            WineShow(args, wine, **show_args) as show:
        desktop = answer_in_desktop(x, show, YES)
        wait_logo(x, logo_screen(args.data))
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
    it: status 0."""
    with windows_machine((800, 600)) as (x, _, wine), WineShow(args, wine) as show:
        window = show_window(x, answer(x, NO))
        wait_logo(x, logo_screen(args.data, client_area(window)))
        x.request_close(window)
        assert show.wait() == 0, show.stderr_lines()
        assert show.stderr_lines() == [], show.stderr_lines()


def case_full_run(args):
    """Left alone, the show plays its four parts in their order, each recognised on a
    screenshot, and ends by itself with 0, not before the parts' total length."""
    with full_screen_show(args) as (x, _, show):
        full_run(x, show, part_recognisers(args), args.shot)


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


def case_missing_part_file(args):
    """The intro's picture missing: status 1 from inside the show, the file named."""
    with windows_machine((800, 600)) as (x, _, wine), \
            WineShow(args, wine, damaged={"intro.bmp": "missing"}) as show:
        answer(x, NO)
        assert show.wait() == 1, show.stderr_lines()
        assert show.stderr_lines()[-1:] == ["vellmora: cannot load data/intro.bmp: "
                                            "No such file or directory"], show.stderr_lines()


# The gaps in the music as heard that fail the sync cases: a buffer that ran dry.
LONGEST_GAP_MS = 20
# Wine's PulseAudio driver rewinds its stream at the start; a null sink's monitor that
# follows the rewind loses about a second of it.
NO_REWINDS = "norewinds=1"


def sync_case(busy):
    def case(args):
        """The music through Wine's PulseAudio driver, recorded on a null sink with the
        picture, beside busy loops or none: the music as the MP3 decodes it, with no silent gap
        longer than 20 ms; the picture's offsets from it printed, failing beyond 60 ms."""
        with windows_machine(PICTURE, desktop=PICTURE, sink_options=NO_REWINDS) as \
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


# What a Windows exe may import: Windows' own DLLs, the C runtime included.
WINDOWS_DLLS = {"KERNEL32.dll", "USER32.dll", "GDI32.dll", "OPENGL32.dll", "GLU32.dll",
                "WINMM.dll", "MSACM32.dll", "msvcrt.dll"}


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
    headers = subprocess.run(["x86_64-w64-mingw32-objdump", "-p", args.binary],
                             capture_output=True, text=True, check=True).stdout
    imports = sorted(line.split()[-1] for line in headers.splitlines()
                     if line.strip().startswith("DLL Name:"))
    print(f"{os.path.basename(zips[0])}: {os.path.getsize(zips[0])} bytes; vellmora.exe: "
          f"{os.path.getsize(args.binary)} bytes, imports {', '.join(imports)}")
    assert imports and set(imports) <= WINDOWS_DLLS, f"imports {imports}"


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
    "close": windows_case(case_close, 1),
    "missing-music": windows_case(case_missing_music, 1),
    "sync-quiet": windows_case(sync_case(0), 1, serial=True),
    "full-screen": windows_case(case_full_screen, 2),
    "missing-part-file": windows_case(case_missing_part_file, 2),
    # Beside two busy loops on a machine that others load too, Wine's sound path and picture
    # fall behind where the Linux show's keep up: figures on request (ctest -L windows-busy -V),
    # not a verdict in every run.
    "sync-busy": windows_case(sync_case(2), 2, label="windows-busy", serial=True),
    # The release zip's files and the exe's imports: no Wine needed.
    "zip": Case(case_zip, 60, "windows"),
}


if __name__ == "__main__":
    sys.exit(run(CASES))
