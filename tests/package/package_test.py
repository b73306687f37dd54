#!/usr/bin/python3
"""The Debian package as a viewer gets it: package_test.py --build DIR --shots DIR

Checks the package (lintian with no error, the desktop entry, the AppStream metainfo),
installs it with apt, plays the installed show from a folder without data/ on an X server of
its own, renders a frame with the installed capture tool from another folder, and removes the
package again, also when a check fails."""

import argparse
import glob
import os
import shutil
import subprocess
import sys
import tempfile

from screen import logo_screen, wait_logo
from show_process import Show
from x_server import XServer

PACKAGE = "vellmora"
DATA = "/usr/share/games/vellmora/data"
DESKTOP_ENTRY = "usr/share/applications/vellmora.desktop"
METAINFO = "usr/share/metainfo/org.vellmora.Vellmora.metainfo.xml"
# A terminal user's PATH on Debian has /usr/games; root's has not.
ENV = dict(os.environ, PATH="/usr/games:" + os.environ.get("PATH", "/usr/bin:/bin"),
           SDL_AUDIODRIVER="dummy")
ENV.pop("DISPLAY", None)
ENV.pop("WAYLAND_DISPLAY", None)


def run(command, **kwargs):
    print("$", " ".join(command), flush=True)
    return subprocess.run(command, check=True, text=True, **kwargs)


def installed():
    status = subprocess.run(["dpkg-query", "-W", "-f=${Status}", PACKAGE],
                            capture_output=True, text=True)
    return status.returncode == 0 and "installed" in status.stdout.split()


def check_package(deb):
    """lintian with no error, its report printed; the desktop entry and the metainfo valid."""
    lint = subprocess.run(["lintian", "--fail-on", "error", "--info", "--display-info", deb],
                          capture_output=True, text=True)
    print("lintian:\n" + (lint.stdout + lint.stderr).strip(), flush=True)
    assert lint.returncode == 0, "lintian reports errors"
    unpacked = tempfile.mkdtemp(prefix="vellmora-deb-")
    try:
        run(["dpkg-deb", "-x", deb, unpacked])
        run(["desktop-file-validate", os.path.join(unpacked, DESKTOP_ENTRY)])
        run(["appstreamcli", "validate", "--no-net", os.path.join(unpacked, METAINFO)])
    finally:
        shutil.rmtree(unpacked)


def play_installed(shots):
    """vellmora --window from a folder without data/: the logo texel for texel from the
    installed data; Escape: 0."""
    installed_show = argparse.Namespace(binary="vellmora", data=DATA)
    with XServer(800, 600) as x, Show(installed_show, x.name, options=["--window"],
                                      with_data=False, env={"PATH": ENV["PATH"]}) as show:
        window = x.wait_window("the show's window", lambda w: w.name == "Vellmora")
        frame = wait_logo(x, logo_screen(DATA))
        frame.save_png(os.path.join(shots, "installed-window.png"))
        x.press(window, "Escape")
        assert show.wait() == 0, show.stderr_lines()
        assert show.stderr_lines() == [], show.stderr_lines()
        assert show.written() == [], f"the show wrote {show.written()}"


def capture_installed(shots):
    """vellmora-capture frames with a relative folder, from a folder without data/: the frame
    lands in the caller's folder."""
    folder = tempfile.mkdtemp(prefix="vellmora-capture-")
    try:
        run(["vellmora-capture", "frames", "frames", "--at", "40000"], cwd=folder, env=ENV)
        frame = os.path.join(folder, "frames", "frame-040000.png")
        assert os.path.getsize(frame) > 0, frame
        shutil.copy(frame, os.path.join(shots, "installed-capture-040000.png"))
    finally:
        shutil.rmtree(folder)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--shots", required=True)
    args = parser.parse_args()
    debs = glob.glob(os.path.join(args.build, f"{PACKAGE}_*.deb"))
    assert len(debs) == 1, f"one package expected in {args.build}: {debs}"
    deb = os.path.abspath(debs[0])
    assert not installed(), f"{PACKAGE} is installed already; this test installs and removes it"
    os.makedirs(args.shots, exist_ok=True)

    check_package(deb)
    run(["dpkg-deb", "--info", deb])
    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    try:
        run(["apt-get", "install", "-y", "-q", deb], env=env)
        files = run(["dpkg", "-L", PACKAGE], capture_output=True).stdout.splitlines()
        ours = [path for path in files if "vellmora" in path]
        play_installed(args.shots)
        capture_installed(args.shots)
    finally:
        if installed():
            run(["apt-get", "purge", "-y", "-q", PACKAGE], env=env)
    listing = subprocess.run(["dpkg", "-L", PACKAGE], capture_output=True, text=True)
    assert listing.returncode != 0, f"dpkg still lists {PACKAGE}: {listing.stdout}"
    left = [path for path in ours if os.path.lexists(path)]
    assert left == [], f"left on disk: {left}"
    print(f"package: {len(files)} paths installed, all of the package's own removed again")


if __name__ == "__main__":
    sys.exit(main())
