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
    if os.path.exists(prefix):
        shutil.rmtree(prefix)
    os.makedirs(prefix)
    env = prefix_env(prefix)
    env.pop("DISPLAY", None)
    # No prompts to install .NET or Internet Explorer: the show needs neither.
    env["WINEDLLOVERRIDES"] = "mscoree,mshtml="
    started = time.monotonic()
    with WineServer(env) as server:
        with open(os.path.join(server.dir, "wineboot.log"), "w+") as log:
            boot = subprocess.run(["wine", "wineboot", "--update"], env=server.env,
                                  stdin=subprocess.DEVNULL, stdout=log, stderr=log, timeout=300)
            log.seek(0)
            assert boot.returncode == 0, \
                f"wineboot ended with {boot.returncode}: {log.read()}\nwineserver: " \
                f"{server.log_text()}"
        import_registry(server.env, server.dir, MACHINE_SETTINGS)
    size = subprocess.run(["du", "-sm", prefix], capture_output=True, text=True,
                          check=True).stdout.split()[0]
    assert os.path.exists(os.path.join(prefix, "drive_c", "windows", "system32")), \
        f"wineboot left no Windows folder in {prefix}"
    print(f"Wine prefix {prefix}: {time.monotonic() - started:.1f} s, {size} MB")


if __name__ == "__main__":
    sys.exit(main())
