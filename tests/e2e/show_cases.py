#!/usr/bin/python3
"""The real vellmora as a viewer meets it, each case on an X server of its own:
show_cases.py --binary PATH --data DIR --shots DIR --interposer PATH CASE, or --list"""

import argparse
import os
import re
import shutil
import signal
import struct
import sys
import tempfile
import time

from busy_loops import timing
from case_runner import Case, run
from damages import DAMAGES
from part_runs import full_run, stop_during
from screen import (FULL_SCREENS, PICTURE_RECT, ExpectedScreen, logo_picture, logo_screen,
                    part_recognisers, shows_orbit, wait_logo, watch_parts)
from show_facts import ERROR_CAPTION, PART_STARTS, PARTS, PICTURE, QUESTION, SETUP_FAILED, SHOW_MS
from show_process import TONE_SECONDS, Show
from viewer import STOPS, answer, dismiss, show_window
from x_server import ROOT_COLOUR, XServer, wait_for

# The moment the intro hands over to the orbit part, after the first screenshot of the logo
# held between its fades (2 s into the intro's 7 s): the rest of the intro, then the orbit
# part's load time and its fade-in (2 s), with some slack. The earliest allows for a first
# logo screenshot that comes late.
ORBIT_AFTER_LOGO_EARLIEST = 5 - 1
ORBIT_AFTER_LOGO_LATEST = 5 + 2 + 4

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


def case_window_escape(args):
    """No: a 640 x 480 window at the screen's top-left corner, the cursor shown; Escape: 0."""
    with XServer(800, 600) as x, Show(args, x.name) as show:
        window = show_window(x, answer(x, "Escape", args.shot("question")))
        assert (window.x, window.y, window.width, window.height) == PICTURE_RECT, window
        frame = wait_logo(x, logo_screen(args.data))
        frame.save_png(args.shot("window"))
        for corner in ((PICTURE[0], 0), (799, 0), (0, PICTURE[1]), (799, 599)):
            assert frame.pixel(*corner) == ROOT_COLOUR, f"screen at {corner} is covered"
        assert x.cursor_visible(), "the cursor is hidden in a window"
        x.press(window, "Escape")
        assert show.wait() == 0, show.stderr_lines()




def stop_case(stop, part):
    def case(args):
        """Stopped during the part, once a screenshot shows it after all the earlier parts in
        their order: status 0."""
        recognisers = part_recognisers(args)
        with XServer(*PICTURE) as x, Show(args, x.name) as show:
            window = show_window(x, answer(x, "Escape"))
            stop_during(x, show, recognisers, part, args.shot, lambda: STOPS[stop](x, window))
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




def check_setup_failure(args, settings, texts, key, why):
    """A set-up failure: its error boxes one after another, over no show window; OK on the last
    ends with status 2. After a Yes (key Return) the display has its own mode and the cursor
    again, the music stopped and its output closed before. Without a display the boxes' texts
    go to standard error instead, after the line that says why."""
    full_screen = key == "Return"
    boxes = ["Vellmora"] + [ERROR_CAPTION] * len(texts)
    with XServer(*((1024, 768) if full_screen else PICTURE)) as x, \
            Show(args, x.name, **settings) as show:
        if full_screen:
            x.add_mode(*PICTURE)
        answer(x, key)
        # Every box bears the same caption: the next one is the one on screen once the last
        # has closed.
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
        with XServer(1024, 768) as x, Show(args, x.name, damaged=damaged) as show:
            x.add_mode(*PICTURE)
            assert x.mode() == ((1024, 768),) * 2 and x.cursor_visible()
            window = show_window(x, answer(x, "Return"))
            wait_logo(x, logo_screen(args.data)).save_png(args.shot("logo"))
            assert x.mode() == (PICTURE,) * 2, f"the display shows {x.mode()}"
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
        with XServer(*PICTURE) as x:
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
    can be made of it, which shows that box and ends with status 2. Cut to its first half, the
    tone is still a stream: no box, the music plays what is left of it and the show runs on to
    the logo and until Escape, status 0."""
    check_setup_failure(args, {"damaged": {"music.mp3": "garbage"}},
                        ("Error creating file stream from disk.",), "Escape",
                        r"vellmora: cannot play data/music\.mp3: .+")
    with XServer(*PICTURE) as x, Show(args, x.name, damaged={"music.mp3": "truncated"}) as show:
        window = show_window(x, answer(x, "Escape"))
        wait_logo(x, logo_screen(args.data)).save_png(args.shot("truncated-show"))
        x.press(window, "Escape")
        assert show.wait() == 0, show.stderr_lines()
        x.note_events()
        assert x.mapped_names == ["Vellmora"] * 2, \
            f"the question and the show's window alone: {x.mapped_names}"


def case_no_data_folder(args):
    """Started from a folder without data/, the show plays from the build's own data, also
    through a symlink to the executable; the options answer the question in advance."""
    link_dir = tempfile.mkdtemp(prefix="vellmora-e2e-link-")
    try:
        link = os.path.join(link_dir, "vellmora")
        os.symlink(os.path.abspath(args.binary), link)
        for binary in (args.binary, link):
            run = argparse.Namespace(**{**vars(args), "binary": binary})
            with XServer(800, 600) as x, Show(run, x.name, options=["--window"],
                                              with_data=False) as show:
                window = x.wait_window("the show's window", lambda w: w.name == "Vellmora")
                frame = wait_logo(x, logo_screen(args.data))
                frame.save_png(args.shot("link" if binary == link else "window"))
                assert (window.x, window.y, window.width, window.height) == PICTURE_RECT
                x.press(window, "Escape")
                assert show.wait() == 0, show.stderr_lines()
                assert show.stderr_lines() == [], show.stderr_lines()
                x.note_events()
                assert x.mapped_names == ["Vellmora"], f"no question asked: {x.mapped_names}"
    finally:
        shutil.rmtree(link_dir)


def case_full_screen_option(args):
    """--fullscreen: no question, the picture covers the display; Escape: 0."""
    with XServer(*PICTURE) as x, Show(args, x.name, options=["--fullscreen"]) as show:
        window = x.wait_window("the show's window", lambda w: w.name == "Vellmora")
        wait_logo(x, logo_screen(args.data, FULL_SCREENS["640x480"])).save_png(args.shot("screen"))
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
    with XServer(*PICTURE) as x:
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
    with XServer(*PICTURE) as x, Show(args, x.name) as show:
        window = show_window(x, answer(x, "Escape"))
        with x.pointer_stream(window) as stream, timing(show) as load:
            wait_logo(x, logo_screen(args.data))
            logo = time.monotonic()
            frame, _ = watch_parts(x, {"orbit": shows_orbit}, "orbit", args.shot("last"),
                                   pause=0.1)
            orbit = time.monotonic() - logo
            frame.save_png(args.shot("orbit"))
            load.take()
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
    with XServer(*PICTURE) as x, Show(args, x.name) as show:
        answer(x, "Escape")
        full_run(x, show, recognisers, args.shot)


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
    with XServer(*PICTURE) as x, Show(args, x.name, audio_driver="disk",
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


def e2e_case(case, serial=False):
    """A case for ctest, with the interposer preloaded into its shows."""
    return Case(case, 180, "e2e", serial=serial, interposer=True)


def timeline_case(case, seconds):
    """A case whose length follows the show's timeline: seconds, about how long it runs.
    ctest's limit is twice that plus a minute. The long runs go first, so that ctest -j
    spreads them over its slots."""
    return Case(case, seconds * 2 + 60, "e2e", cost=seconds, interposer=True)


CASES = {
    "window-escape": e2e_case(case_window_escape),
    **{f"full-screen-{screen}": e2e_case(full_screen_case(screen)) for screen in FULL_SCREENS},
    **{f"full-screen-mode-{ending}": e2e_case(full_screen_mode_case(ending))
       for ending in FULL_SCREEN_ENDINGS},
    **{name: e2e_case(failure_case(name)) for name in FAILURES},
    "no-display": e2e_case(case_no_display),
    "no-data-folder": e2e_case(case_no_data_folder),
    "full-screen-option": e2e_case(case_full_screen_option),
    "command-line": e2e_case(case_command_line),
    **{f"damaged-{name}": e2e_case(damaged_part_data_case(name))
       for name in ("intro.bmp", "font.sff")},
    "damaged-music.mp3": e2e_case(case_damaged_music),
    # It times the orbit part's arrival, which the load of a case beside it would delay: it
    # runs alone.
    "pointer-stream": e2e_case(case_pointer_stream, serial=True),
    "music-once": e2e_case(case_music_once),
    # Stopped some ten seconds into each part: the later the part, the longer the run.
    **{f"{stop}-during-{part}": timeline_case(stop_case(stop, part), int(PART_STARTS[part]) + 10)
       for part in PARTS for stop in STOPS},
    # Left alone, the show runs all its parts plus their load times.
    "full-run": timeline_case(case_full_run, (SHOW_MS + 999) // 1000 + 3),
}


if __name__ == "__main__":
    sys.exit(run(CASES))
