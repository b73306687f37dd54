#!/usr/bin/python3
"""A fresh Wine prefix for the windows cases, as a new Windows viewer's machine:
make_prefix.py PATH. Made once per run: it takes Wine most of 20 s and 700 MB."""

import os
import shutil
import subprocess
import sys
import time

from wine import MACHINE_SETTINGS, WineServer, import_registry, prefix_env


def boot(prefix):
    """Makes the prefix with wineboot: None, or what went wrong."""
    if os.path.exists(prefix):
        shutil.rmtree(prefix)
    os.makedirs(prefix)
    env = prefix_env(prefix)
    env.pop("DISPLAY", None)
    # No prompts to install .NET or Internet Explorer: the show needs neither.
    env["WINEDLLOVERRIDES"] = "mscoree,mshtml="
    with WineServer(env) as server:
        with open(os.path.join(server.dir, "wineboot.log"), "w+") as log:
            booted = subprocess.run(["wine", "wineboot", "--update"], env=server.env,
                                    stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                                    timeout=300)
            log.seek(0)
            if booted.returncode != 0:
                return (f"wineboot ended with {booted.returncode}: {log.read()}\n"
                        f"wineserver: {server.log_text()}")
        import_registry(server.env, server.dir, MACHINE_SETTINGS)
    if not os.path.exists(os.path.join(prefix, "drive_c", "windows", "system32")):
        return f"wineboot left no Windows folder in {prefix}"
    return None


def main():
    prefix = os.path.abspath(sys.argv[1])
    started = time.monotonic()
    # Now and then a first boot of Wine on a busy machine ends early, with nothing of the show
    # involved yet: a second try from scratch is the prefix's own business, and is reported.
    failure = boot(prefix)
    if failure:
        print(f"first try: {failure}\ntrying once more", flush=True)
        failure = boot(prefix)
    assert failure is None, failure
    size = subprocess.run(["du", "-sm", prefix], capture_output=True, text=True,
                          check=True).stdout.split()[0]
    print(f"Wine prefix {prefix}: {time.monotonic() - started:.1f} s, {size} MB")


if __name__ == "__main__":
    sys.exit(main())
