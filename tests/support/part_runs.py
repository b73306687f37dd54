"""The show watched through its parts on a 640 x 480 screen, on any host: stopped during one,
or left to run to its end."""

import time

from screen import PART_LATENESS, PartWatcher, watch_parts
from show_facts import PARTS, SHOW_MS


def stop_during(x, show, recognisers, part, shot, stop):
    """Stopped by stop() during the part, once a screenshot shows it after all the earlier
    parts in their order: status 0, nothing on standard error."""
    frame, seen = watch_parts(x, recognisers, part, shot("last"))
    frame.save_png(shot(part))
    stop()
    assert show.wait() == 0, show.stderr_lines()
    assert show.stderr_lines() == [], show.stderr_lines()
    assert seen == list(PARTS[:PARTS.index(part) + 1]), f"parts seen: {seen}"


def full_run(x, show, recognisers, shot):
    """Left alone, the show plays its four parts in their order, each recognised on a
    screenshot, and ends by itself with 0, not before the parts' total length."""
    watcher = PartWatcher(x, recognisers)

    def ended():
        watcher.look()
        return show.process.poll() is not None

    watcher.wait("the show's end", ended, SHOW_MS / 1000 + PART_LATENESS, 0.5, shot("last"))
    for part, frame in watcher.first_frames.items():
        frame.save_png(shot(part))
    assert show.wait() == 0, show.stderr_lines()
    assert time.monotonic() - show.started >= SHOW_MS / 1000, "the show ended early"
    assert watcher.seen == list(PARTS), f"parts seen: {watcher.seen}"
