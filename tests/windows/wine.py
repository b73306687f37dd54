"""Wine as a Windows viewer's machine: a prefix made once per run, and for each case a
wineserver of its own on it, on the case's X server and sound server, stopped with every
Windows process it ran."""

import fcntl
import glob
import os
import pty
import re
import struct
import subprocess
import termios
import threading
import time

from server_process import ServerProcess
from show_process import Show
from x_server import ROOT_COLOUR, start_child

# Wine's own noise on standard error would hide the show's lines.
QUIET = {"WINEDEBUG": "-all"}
# Wine notes each SetThreadExecutionState call with a warning of ntdll's, where it keeps the
# state: with only that channel's warnings shown, the calls can be read without tracing every
# call the show makes (+relay), which would slow it down many times over.
AWAKE_TRACE = {"WINEDEBUG": "-all,warn+ntdll"}
AWAKE_LINE = re.compile(r"[0-9a-f]+:warn:ntdll:NtSetThreadExecutionState \(0x([0-9a-f]+),")
WINE_DEBUG_LINE = re.compile(r"[0-9a-f]+:(fixme|err|warn|trace):")

# How every case's Windows machine is set up. Without a window manager, Wine sends keys only to
# the window under the pointer and takes seconds to destroy a window unless it manages its
# windows itself. A virtual desktop is painted as the bare X screen is, so that any of it on
# screen reads as uncovered screen, never as a picture of the show.
MACHINE_SETTINGS = ('[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]\n"Managed"="N"\n\n'
                    '[HKEY_CURRENT_USER\\Control Panel\\Colors]\n'
                    '"Background"="{} {} {}"\n'.format(*ROOT_COLOUR))

# Xvfb offers one display mode; in a virtual desktop of its own Wine can change the desktop's
# size as a display's mode, so a desktop named here is made for processes started after the
# setting. Without it they share the plain desktop of the X screen.
DESKTOP = "Virtual"


def windows_path(path):
    """A Linux path as a Windows program sees it under Wine: on drive Z."""
    return "Z:" + path.replace("/", "\\")


def desktop_setting(size):
    """The registry lines that put every process started afterwards in a virtual desktop of
    size (width, height), or, with None, on the X screen itself."""
    if size is None:
        return '[HKEY_CURRENT_USER\\Software\\Wine\\Explorer]\n"Desktop"=-\n'
    return (f'[HKEY_CURRENT_USER\\Software\\Wine\\Explorer]\n"Desktop"="{DESKTOP}"\n\n'
            f'[HKEY_CURRENT_USER\\Software\\Wine\\Explorer\\Desktops]\n'
            f'"{DESKTOP}"="{size[0]}x{size[1]}"\n')


def dpi_setting(dpi):
    """The registry lines that give every process started afterwards a display of dpi pixels
    per inch, as Windows' display scale does (96 is 100 %, 144 is 150 %)."""
    return f'[HKEY_CURRENT_USER\\Control Panel\\Desktop]\n"LogPixels"=dword:{dpi:08x}\n'


def prefix_env(prefix, base=None):
    env = dict(os.environ if base is None else base, WINEPREFIX=prefix, **QUIET)
    env.pop("WAYLAND_DISPLAY", None)
    return env


def import_registry(env, directory, lines):
    """Writes lines to the prefix's registry with regedit. Its output goes to a file: Wine's
    services inherit it and outlive regedit. Now and then, on a busy machine, regedit ends with
    status 1 before any show has started: what it wrote is printed, and it runs once more."""
    path = os.path.join(directory, "settings.reg")
    with open(path, "w") as out:
        out.write("REGEDIT4\n\n" + lines)
    for _ in range(2):
        with open(os.path.join(directory, "regedit.log"), "w+") as log:
            status = subprocess.run(["wine", "regedit", "/S", path], env=env,
                                    stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                                    timeout=120).returncode
            log.seek(0)
            if status == 0:
                return
            print(f"regedit ended with {status}: {log.read()!r}", flush=True)
    raise RuntimeError("regedit failed twice")


class WineServer(ServerProcess):
    """The prefix's wineserver, started with env and stopped together with every Windows
    process it ran."""

    def __init__(self, env):
        super().__init__("vellmora-wine-")
        # Wine keeps its server's socket in a folder of TMPDIR, left behind when it ends: here
        # it goes with the server's own folder.
        self.env = dict(env, TMPDIR=self.dir)
        # A client that starts before the server listens starts a server of its own, and this one
        # then ends: the stray server, with the case's Windows processes, would outlive the case
        # and share the prefix and its registry with the next case's.
        self.server = self.start("wineserver", ["wineserver", "--foreground", "--persistent"],
                                 self.env, self._listening)

    def _listening(self):
        return glob.glob(os.path.join(self.dir, "*", "server-*", "socket"))

    def close(self):
        if self.processes and self.server.poll() is None:
            subprocess.run(["wineserver", "--kill"], env=self.env, timeout=30)
        super().close()


class WineSession(WineServer):
    """A case's Windows machine: the prefix's wineserver on the case's X server, with its sound
    server as the sound output, in a virtual desktop of desktop_size or none, at dpi pixels per
    inch. env is what a Windows process of the case is started with."""

    def __init__(self, prefix, x, sound, desktop_size=None, dpi=96):
        # The desktop is set with no display, by a server of its own: a process that starts in
        # the previous case's virtual desktop would open it, at that case's size. Every case
        # sets the scale too, so that none inherits the previous case's.
        settings_env = prefix_env(prefix)
        settings_env.pop("DISPLAY", None)
        with WineServer(settings_env) as settings:
            import_registry(settings.env, settings.dir,
                            desktop_setting(desktop_size) + "\n" + dpi_setting(dpi))
        super().__init__(dict(prefix_env(prefix, sound.env(os.environ)), DISPLAY=x.name))

    def start_program(self, argv):
        """Starts another Windows program in the session, stopped with the session."""
        return self.start(argv[0], ["wine", *argv], self.env, lambda: True)

    def window_texts(self, caption):
        """The texts of the window with that caption and of its controls, as Windows holds
        them (window_texts.exe, named by WINDOW_TEXTS_EXE). Its output goes to a file: a Windows
        console program can leave a console host behind that holds a pipe open."""
        path = os.path.join(self.dir, "window_texts.txt")
        with open(path, "w+") as out:
            subprocess.run(["wine", os.environ["WINDOW_TEXTS_EXE"], caption], env=self.env,
                           stdin=subprocess.DEVNULL, stdout=out, stderr=self.log, check=True,
                           timeout=60)
            out.seek(0)
            return out.read().splitlines()

    def bring_to_front(self, caption):
        """Brings the window with that caption to the front as Alt+Tab does (front_window.exe,
        named by FRONT_WINDOW_EXE): whether Windows gave it the front."""
        return subprocess.run(["wine", os.environ["FRONT_WINDOW_EXE"], caption], env=self.env,
                              stdin=subprocess.DEVNULL, stdout=self.log, stderr=self.log,
                              timeout=60).returncode == 0


class WineShow(Show):
    """vellmora.exe started by Wine in the session, with Show's data and output; with
    awake_trace, with Wine's notes of its SetThreadExecutionState calls."""

    def __init__(self, args, session, awake_trace=False, **show_args):
        self.session = session
        if awake_trace:
            show_args["env"] = dict(AWAKE_TRACE, **show_args.get("env", {}))
        super().__init__(args, **show_args)

    def awake_states(self):
        """The execution states the show asked for, in their order (with awake_trace)."""
        return [int(match.group(1), 16) for match in map(AWAKE_LINE.match, super().stderr_lines())
                if match]

    def stderr_lines(self):
        """The show's lines on standard error, without Wine's notes."""
        return [line for line in super().stderr_lines() if not WINE_DEBUG_LINE.match(line)]

    def _start(self, args, display, audio_driver, video_driver, failing, extra_env, options):
        self._launch(["wine", args.binary, *options], dict(self.session.env, **extra_env))


# A terminal's control sequences: the cursor moved forward by n cells, and any other.
CURSOR_FORWARD = re.compile(r"\x1b\[([0-9]*)C")
CONTROL = re.compile(r"\x1b\[[0-9;?]*[A-Za-z]")


class ConsoleShow(WineShow):
    """vellmora.exe started from a command prompt (cmd /c) in a folder whose name holds a letter
    beyond ASCII. The prompt's console is a terminal of the case's own, on which Wine draws what
    the console shows, in UTF-8: console_lines reads it back."""

    dir_prefix = "vellmora-e2e-\u00c4-"

    def _launch(self, command, env):
        terminal, console = pty.openpty()
        # Wide enough that no line of the show's wraps.
        fcntl.ioctl(console, termios.TIOCSWINSZ, struct.pack("HHHH", 50, 400, 0, 0))
        self.output = self.errors = None
        self.before = set(os.listdir(self.dir))
        self.started = time.monotonic()
        self.process = start_child(["wine", "cmd", "/c", windows_path(command[1]), *command[2:]],
                                   cwd=self.dir, env=env, stdin=console, stdout=console,
                                   stderr=console)
        os.close(console)
        self.shown = bytearray()
        self.reader = threading.Thread(target=self._read, args=(terminal,), daemon=True)
        self.reader.start()

    def _read(self, terminal):
        """Everything drawn on the terminal, until the last process that holds it has ended."""
        try:
            while data := os.read(terminal, 4096):
                self.shown += data
        except OSError:
            pass  # the other side closed
        os.close(terminal)

    def console_lines(self):
        """The console's lines as the terminal shows them, once the show has ended. Wine's
        console host can hold the terminal open after the prompt has ended: the console is read
        once it has drawn nothing new for a second."""
        drawn = -1
        while self.reader.is_alive() and len(self.shown) != drawn:
            drawn = len(self.shown)
            self.reader.join(1)
        text = CURSOR_FORWARD.sub(lambda m: " " * int(m.group(1) or 1),
                                  self.shown.decode("utf-8", "replace"))
        return [line for line in CONTROL.sub("", text).replace("\r", "").split("\n") if line]
