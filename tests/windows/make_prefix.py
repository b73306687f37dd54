#!/usr/bin/python3
"""A fresh Wine prefix for the windows cases, as a new Windows viewer's machine:
make_prefix.py PATH. Made once per run: it takes Wine most of 20 s and 700 MB."""

import os
import shutil
import subprocess
import sys
import time

from wine import MACHINE_SETTINGS, WineServer, import_registry, prefix_env


def main():
    prefix = os.path.abspath(sys.argv[1])
    shutil.rmtree(prefix, ignore_errors=True)
    os.makedirs(prefix)
    env = prefix_env(prefix)
    env.pop("DISPLAY", None)
    # No prompts to install .NET or Internet Explorer: the show needs neither.
    env["WINEDLLOVERRIDES"] = "mscoree,mshtml="
    started = time.monotonic()
    with WineServer(env) as server:
        with open(os.path.join(server.dir, "wineboot.log"), "w") as log:
            subprocess.run(["wine", "wineboot", "--update"], env=env, stdin=subprocess.DEVNULL,
                           stdout=log, stderr=log, check=True, timeout=300)
        import_registry(env, server.dir, MACHINE_SETTINGS)
    size = subprocess.run(["du", "-sm", prefix], capture_output=True, text=True,
                          check=True).stdout.split()[0]
    assert os.path.exists(os.path.join(prefix, "drive_c", "windows", "system32")), \
        f"wineboot left no Windows folder in {prefix}"
    print(f"Wine prefix {prefix}: {time.monotonic() - started:.1f} s, {size} MB")


if __name__ == "__main__":
    sys.exit(main())
