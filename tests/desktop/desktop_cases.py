#!/usr/bin/python3
"""The real vellmora on a desktop stack, each case with servers of its own: a sound server with a
null sink (PulseAudio, or PipeWire with its PulseAudio-compatible server), and an X server with
or without openbox or weston.
desktop_cases.py --binary PATH --data DIR --shots DIR [--interposer PATH] [--capture PATH]
    CASE, or --list"""

import os
import signal
import subprocess
import sys
import time

import numpy

from busy_loops import BusyLoops, timing
from case_runner import Case, run
from compositor import Compositor
from screen import (FULL_SCREENS, PICTURE_RECT, ExpectedScreen, logo_picture, logo_screen,
                    shows_orbit, wait_logo)
from show_facts import PICTURE, QUESTION
from show_process import Show
from sound_server import PipeWire, PulseAudio
from sync_offsets import ALL_MOMENTS_S, CREDITS_MS, INTRO_MS, reading_errors, recorded
from viewer import answer, show_window
from window_manager import WindowManager
from x_server import ROOT_COLOUR, XServer, wait_for
from Xlib import X

# The ways a desktop plays the show's sound: the server, and SDL's driver for it.
SOUND_WAYS = {
    "pulseaudio": (PulseAudio, "pulseaudio"),
    "pipewire-pulse": (PipeWire, "pulseaudio"),  # through PipeWire's PulseAudio server
    "pipewire": (PipeWire, "pipewire"),
}


# How long the dropout cases let the music play: past the ring's entry at 37 s.
DROPOUT_RUN_S = 40


# The stops of a stalled case, a second apart in the intro: shorter than the 113 ms or so of
# music a PulseAudio server keeps queued for the show, and than the queue PipeWire's keeps.
STALL_MS = 100
STALLS = 3


def stop_now_and_then(show):
    """Stops the show's process STALLS times for STALL_MS each, as a machine that gives its
    cores to others for a while does."""
    for _ in range(STALLS):
        time.sleep(1)
        show.process.send_signal(signal.SIGSTOP)
        time.sleep(STALL_MS / 1000)
        show.process.send_signal(signal.SIGCONT)


def sync_run(args, way, busy, played_s=0, last_ms=INTRO_MS, stalled=False):
    """The show played on the way given, beside busy loops or none, and stopped now and then if
    stalled, with its picture and sound recorded until the orbit part has faded in, or for
    played_s seconds if that is later: the SyncRun with its offsets up to show time last_ms,
    printed."""
    server, driver = SOUND_WAYS[way]
    with server() as sound, XServer(*PICTURE) as x, BusyLoops(busy), \
            recorded(x, sound, args.data, last_ms=last_ms) as run:
        with Show(args, x.name, audio_driver=driver, tone=False,
                  env=sound.client_env) as show:
            window = show_window(x, answer(x, "Escape"))
            with run.shown(show):
                latency = wait_for("the show's sound stream", sound.stream_latency_ms, 10)
                scheduling = sound.scheduling()
                if stalled:
                    stop_now_and_then(show)
                run.play_past_orbit(x, window, played_s)
    print(f"{way}: sound server threads {scheduling}; busy loops: {busy}; "
          f"stream latency reported by the server: buffer {latency[0]:.1f} ms, "
          f"sink {latency[1]:.1f} ms; silent gaps: {len(run.gaps)}, "
          f"{sum(run.gaps):.0f} ms in all, the longest {max(run.gaps, default=0):.0f} ms; "
          f"new pictures recorded: {run.pictures_per_second:.0f} a second")
    run.print_figures()
    return run


def sync_case(way, busy, played_s=0):
    def case(args):
        """The picture in step with the music as heard, on the sound server's clock, with
        busy loops beside the show or none: the offsets printed, failing beyond 60 ms; the
        silent gaps in the music printed, over played_s seconds of it if more than to the
        orbit part."""
        run = sync_run(args, way, busy, played_s)
        run.check("logo fade-in vs music start", "intro's end vs music at 7 s",
                  "orbit's first frame vs music at 7 s")
    return case


# The runs of a boundaries case; the offsets it allows at their median, quiet and beside two
# busy loops; the longest silent gap it allows in any run.
BOUNDARY_RUNS = 5
BOUNDARY_GOAL_MS = {0: 20, 2: 30}
BOUNDARY_MOMENTS = ("logo fade-in", "orbit's first frame", "ring's first frame",
                    "flythrough's first frame", "credits' first frame")
LONGEST_GAP_MS = 20


def boundaries_case(way, busy):
    def case(args):
        """Five runs of the show past the credits' fade-in: the picture against the music at
        the start, at each part's boundary and at the ring's entrance, each run's offsets and
        then their median and spread, and the median less the reading's own error at that
        moment (the show's exact frames read the same way); failing when that figure for a
        part's first frame (or the ring's) lies beyond 20 ms (30 ms beside busy loops) or any
        run's music has a silent gap over 20 ms."""
        errors = reading_errors(args.capture, args.data, CREDITS_MS)
        runs = [sync_run(args, way, busy, ALL_MOMENTS_S, CREDITS_MS)
                for _ in range(BOUNDARY_RUNS)]
        print(f"{way}, busy loops: {busy}; {BOUNDARY_RUNS} runs, median (lowest to highest), "
              "the reading's own error, the median less it:")
        corrected = {}
        for name in runs[0].figures:
            values = [run.figures[name] for run in runs]
            median = float(numpy.median(values))
            line = f"  {name}: {median:+.1f} ms ({min(values):+.1f} to {max(values):+.1f})"
            if name in errors:
                corrected[name] = median - errors[name]
                line += f", {errors[name]:+.1f} ms, {corrected[name]:+.1f} ms"
            print(line)
        longest = max(max(run.gaps, default=0) for run in runs)
        print(f"  the longest silent gap in any run: {longest:.0f} ms")
        # The verdict is on the moments a part begins; the fade-outs' ends are printed beside
        # them, read from pictures whose own brightness moves while they fade.
        goal = BOUNDARY_GOAL_MS[busy]
        beyond = {name: ms for name, ms in corrected.items()
                  if name.startswith(BOUNDARY_MOMENTS) and abs(ms) > goal}
        assert not beyond, f"medians, less the reading's own error, beyond {goal} ms: {beyond}"
        assert longest <= LONGEST_GAP_MS, f"a silent gap of {longest:.0f} ms in the music"
    return case


def stalled_case(way):
    def case(args):
        """The show stopped three times in its intro for 100 ms, as a busy or shared machine
        now and then stops it: the sound server's queue outlasts each stop, so the music heard
        has no silent gap over 20 ms, and the picture is in step with it after them, within
        60 ms at the orbit part."""
        run = sync_run(args, way, 0, stalled=True)
        run.check("orbit's first frame vs music at 7 s")
        longest = max(run.gaps, default=0)
        assert longest <= LONGEST_GAP_MS, f"a silent gap of {longest:.0f} ms in the music"
    return case


def killed_case(way):
    server, driver = SOUND_WAYS[way]

    def case(args):
        """The sound server dies during the orbit part: the show goes on, silent, and Escape
        still ends it with 0."""
        sound_server_killed(args, server, driver)
    return case


def sound_server_killed(args, server, driver):
    with server() as sound, XServer(*PICTURE) as x, \
            Show(args, x.name, audio_driver=driver, tone=False, env=sound.client_env) as show:
        window = show_window(x, answer(x, "Escape"))
        with timing(show) as load:
            wait_for("the orbit part", lambda: shows_orbit(x.grab()), 60, pause=0.5)
            time.sleep(1)
            sound.kill()
            killed = time.monotonic()
            # The picture must go on moving: the longest time it stood still is printed.
            previous, still_since, longest = x.grab().rgb, killed, 0.0
            while time.monotonic() < killed + 4:
                frame = x.grab().rgb
                now = time.monotonic()
                if frame != previous:
                    longest = max(longest, now - still_since)
                    previous, still_since = frame, now
            longest = max(longest, time.monotonic() - still_since)
            x.grab().save_png(args.shot("after"))
            assert show.process.poll() is None, f"the show ended: {show.stderr_lines()}"
            load.take()
        x.press(window, "Escape")
        assert show.wait(30) == 0, show.stderr_lines()
        print(f"the picture stood still for at most {longest * 1000:.0f} ms after the kill; "
              f"ended {time.monotonic() - killed:.1f} s after it")
        assert longest < 2, f"the picture froze for {longest:.1f} s"


def lookup_case(failing):
    def case(args):
        """The show's own connection to the sound server refused, or its stream not found in the
        server's list: the picture follows the music on an estimate of the latency, reaches the
        orbit part 7 s after the intro, within 0.3 s, and plays on to Escape. The fresh sink has
        rendered up to two seconds ahead, so the music's first buffer is heard late."""
        with PulseAudio() as sound, XServer(*PICTURE) as x, \
                Show(args, x.name, audio_driver="pulseaudio", tone=False, failing=failing,
                     env=sound.client_env) as show:
            window = show_window(x, answer(x, "Escape"))
            # The show's first frame is black, the intro fades in from there and out to black
            # at its end; the orbit part then fades in from black.
            lit = lambda: numpy.frombuffer(x.grab().rgb, numpy.uint8).max() > 8  # noqa: E731
            with timing(show) as load:
                wait_for("the show's black first frame", lambda: not lit(), 30, pause=0.02)
                wait_for("the intro's fade-in", lit, 30, pause=0.02)
                started = time.monotonic()
                wait_for("the intro's fade-out", lambda: not lit(), 30, pause=0.02)
                wait_for("the orbit part's fade-in", lit, 30, pause=0.02)
                reached = time.monotonic() - started
                wait_for("the orbit part", lambda: shows_orbit(x.grab()), 30, pause=0.1)
                load.take()
            x.press(window, "Escape")
            assert show.wait(30) == 0, show.stderr_lines()
        print(f"the orbit part's first frame {reached:.2f} s after the intro's")
        assert abs(reached - INTRO_MS / 1000) <= 0.3, f"the orbit part came at {reached:.2f} s"
    return case


def managed_show(args, x, manager, key="Escape"):
    """The question answered with key and the show's window as openbox manages it."""
    question = manager.wait_client("the full-screen question", lambda w: w.name == "Vellmora")
    x.press(question, key)
    return manager.wait_client("the show's window", lambda w: w.name == "Vellmora" and
                               w.window.id != question.window.id)


def case_wm_window(args):
    """Under openbox: a 640 x 480 client area whose frame's outer corner is the screen's
    top-left corner; Escape ends the show with 0."""
    with XServer(800, 600) as x, WindowManager(x) as manager, Show(args, x.name) as show:
        window = managed_show(args, x, manager)
        left, _, top, _ = window.frame
        wait_logo(x, logo_screen(args.data, (window.x, window.y) + PICTURE)).save_png(
            args.shot("window"))
        print(f"client area {window.width}x{window.height} at ({window.x}, {window.y}); "
              f"frame extents left {left}, top {top}")
        assert (window.width, window.height) == PICTURE, window
        assert (window.x - left, window.y - top) == (0, 0), f"{window}, frame {window.frame}"
        x.press(window, "Escape")
        assert show.wait() == 0, show.stderr_lines()


CLOSES = {
    "wmctrl": lambda x, window: subprocess.run(["wmctrl", "-c", "Vellmora"], check=True,
                                               env=dict(os.environ, DISPLAY=x.name)),
    "alt-f4": lambda x, window: subprocess.run(["xdotool", "key", "--clearmodifiers", "alt+F4"],
                                               check=True, env=dict(os.environ, DISPLAY=x.name)),
}


def close_case(how):
    def case(args):
        """Under openbox, the window closed as the viewer closes it: the show ends with 0."""
        with XServer(800, 600) as x, WindowManager(x) as manager, Show(args, x.name) as show:
            window = managed_show(args, x, manager)
            time.sleep(2)  # well into the intro
            window.window.set_input_focus(X.RevertToParent, X.CurrentTime)
            x.display.sync()
            CLOSES[how](x, window)
            assert show.wait(30) == 0, show.stderr_lines()
            assert show.stderr_lines() == [], show.stderr_lines()
    return case


def wm_full_screen_case(screen):
    def case(args):
        """Under openbox, Yes: the picture covers the screen, in the display's own 640 x 480
        mode where it offers one, else scaled; after Escape the display has its mode back and
        no window is left on it."""
        own_mode = screen == "640x480-mode"
        width, height = (1024, 768) if own_mode else (int(n) for n in screen.split("x"))
        area = PICTURE_RECT if own_mode else FULL_SCREENS[screen]
        shown = PICTURE if own_mode else (width, height)
        expected = ExpectedScreen(logo_picture(args.data), area, (0, 0) + shown)
        with XServer(width, height) as x, WindowManager(x) as manager, \
                Show(args, x.name) as show:
            if own_mode:
                x.add_mode(*PICTURE)
            window = managed_show(args, x, manager, "Return")
            frame = wait_logo(x, expected)
            frame.save_png(args.shot("screen"))
            assert x.mode() == (shown, shown), f"the display shows {x.mode()}"
            assert frame.count(ROOT_COLOUR) == 0, "part of the screen is uncovered"
            x.press(window, "Escape")
            assert show.wait() == 0, show.stderr_lines()
            assert x.mode() == ((width, height),) * 2, f"the display was left at {x.mode()}"
            after = wait_for("the bare screen", lambda: (lambda f: f if f.count(ROOT_COLOUR) ==
                             width * height else None)(x.grab()), 10)
            after.save_png(args.shot("after"))
    return case


def find_picture(frame, picture):
    """Where a 640 x 480 picture lies in a frame, by its middle row, which crosses the logo:
    the top-left corner, or None."""
    half = PICTURE[1] // 2
    middle = bytes(picture[half])
    for y in range(half, frame.height - half):
        row = bytes(frame.rgb[3 * y * frame.width:3 * (y + 1) * frame.width])
        x = row.find(middle)
        if x != -1 and x % 3 == 0:
            return x // 3, y - half
    return None


def case_wayland_window_escape(args):
    """Under weston, SDL's Wayland video driver: the question on standard error (no box without
    X11), a 640 x 480 window showing the logo wherever the compositor places it, and Escape
    ends the show with 0."""
    picture = logo_picture(args.data)
    with XServer(1024, 768) as x, Compositor(x, 800, 600) as compositor:
        output = x.wait_window("weston's output", lambda w: w.width == 800 and w.height == 600)
        # weston's X11 backend can lose its keyboard for good when the X focus moves while a
        # client has it: its output takes the focus once, before the show starts.
        x.focus(output)
        with Show(args, video_driver="wayland", env=compositor.client_env) as show:
            corner = wait_for("the logo's middle row", lambda: find_picture(x.grab(), picture),
                              60, pause=0.2)
            # weston draws its pointer into its output: off the show's window with it.
            for step in (1, 0):
                x.display.xtest_fake_input(X.MotionNotify, x=output.x + 5 + step,
                                           y=output.y + 595)
                x.display.sync()
            expected = ExpectedScreen(picture, corner + PICTURE, corner + PICTURE)
            frame = wait_for("the logo in a 640 x 480 window",
                             lambda: (lambda f: None if expected.mismatches(f) else f)(x.grab()),
                             10, pause=0.1)
            frame.save_png(args.shot("screen"))
            print(f"the show's 640 x 480 picture at {corner} of weston's output")
            # A click on the window, as a viewer's, keeps weston's keyboard focus on it.
            x.display.xtest_fake_input(X.MotionNotify, x=corner[0] + PICTURE[0] // 2,
                                       y=corner[1] + 400)
            x.display.xtest_fake_input(X.ButtonPress, 1)
            x.display.xtest_fake_input(X.ButtonRelease, 1)
            x.press(output, "Escape")
            assert show.wait(30) == 0, show.stderr_lines()
            assert show.stderr_lines()[0] == f"Vellmora: {QUESTION}", show.stderr_lines()

def desktop_case(run, label="desktop", interposer=False, timeout=120):
    """A desktop case for ctest. Each runs alone: the timing cases load the machine with busy
    loops of their own and measure the show under that load."""
    return Case(run, timeout, label, serial=True, interposer=interposer)


def sync_label(way, busy):
    """Through SDL's own PipeWire driver beside busy loops, the music still runs dry now and
    then on this shared machine: the figures on request (ctest -L desktop-pipewire-driver -V),
    not a verdict in every run."""
    return "desktop-pipewire-driver" if way == "pipewire" and busy else "desktop"


CASES = {
    **{f"sync-{way}-{load}": desktop_case(sync_case(way, busy), sync_label(way, busy))
       for way in SOUND_WAYS for load, busy in (("quiet", 0), ("busy", 2))},
    # Forty seconds of the show beside two busy loops on each way, with the silent gaps in its
    # music printed: figures for a measurement on request (ctest -L desktop-dropouts -V), as
    # how often a shared machine starves a sound server is no verdict on the show.
    **{f"dropouts-{way}": desktop_case(sync_case(way, 2, DROPOUT_RUN_S), "desktop-dropouts")
       for way in SOUND_WAYS},
    # The picture against the music at every boundary, five runs of 104 s on each way, quiet
    # and beside two busy loops, after the show's exact frames there have been drawn: a
    # measurement on request (ctest -L desktop-boundaries -V).
    **{f"boundaries-{way}-{load}": desktop_case(boundaries_case(way, busy), "desktop-boundaries",
                                                timeout=BOUNDARY_RUNS * 150 + 300)
       for way in SOUND_WAYS for load, busy in (("quiet", 0), ("busy", 2))},
    # SDL's own PipeWire driver mixes inside the graph's cycle and keeps no queue of its own.
    **{f"stalled-{way}": desktop_case(stalled_case(way))
       for way in ("pulseaudio", "pipewire-pulse")},
    **{f"sound-server-killed-{way}": desktop_case(killed_case(way)) for way in SOUND_WAYS},
    # The show's latency lookup failing, by the interposer of the end-to-end tests.
    "latency-connection-refused": desktop_case(lookup_case("pa_context_connect"),
                                               interposer=True),
    "latency-no-stream-matching": desktop_case(lookup_case("pa_proplist_gets"), interposer=True),
    "wm-window": desktop_case(case_wm_window),
    **{f"wm-close-{how}": desktop_case(close_case(how)) for how in CLOSES},
    **{f"wm-full-screen-{screen}": desktop_case(wm_full_screen_case(screen))
       for screen in ("640x480-mode", "1280x720")},
    "wayland-window-escape": desktop_case(case_wayland_window_escape),
}


if __name__ == "__main__":
    sys.exit(run(CASES))
