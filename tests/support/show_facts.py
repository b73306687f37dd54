"""What the show is, as a viewer and the tests meet it: its texts, its exit statuses, its
picture, its parts in order with their start in show time, and its data files."""

import json
import os

QUESTION = "Would you like to run in full screen mode?"
ERROR_CAPTION = "Ohh Crap! Terminal error"
SETUP_FAILED = 2
PICTURE = (640, 480)
LOGO_QUAD = (64, 176, 512, 128)  # where the intro draws its picture: left, top, width, height

# The timeline as the show's part table has it, and the data folder's files as the show's table
# lists them, written at build time by show_timeline.cpp.
with open(os.environ["VELLMORA_SHOW_TIMELINE"], encoding="utf-8") as timeline_file:
    _TIMELINE = json.load(timeline_file)

SHOW_MS = _TIMELINE["show_ms"]
# The parts in the order of the show, with their start in show time (seconds, load times not
# counted) and their length (ms).
PARTS = tuple(part["name"] for part in _TIMELINE["parts"])
PART_STARTS = {part["name"]: part["start_ms"] / 1000 for part in _TIMELINE["parts"]}
PART_LENGTH_MS = {part["name"]: part["length_ms"] for part in _TIMELINE["parts"]}
# Where the ring enters in show time (ms), on the music's turn within the orbit part.
RING_ENTRANCE_MS = _TIMELINE["ring_entrance_ms"]
# How fast the credits rise, in pixels of the picture a second.
CREDITS_SCROLL_PX_PER_S = _TIMELINE["credits_scroll_px_per_s"]
# The names of the files in the show's data folder.
DATA_FILES = tuple(entry["name"] for entry in _TIMELINE["data_files"])
