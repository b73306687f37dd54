"""Ways a data file is damaged, each always alike, so that a case sees the same bytes in every
run."""

import os
import random

# What is left of a file's bytes, None for a file that is missing. The random bytes are seeded
# by the file's name.
DAMAGES = {
    "missing": lambda raw, name: None,
    "truncated": lambda raw, name: raw[:len(raw) // 2],
    "garbage": lambda raw, name: random.Random("garbage " + name).randbytes(len(raw)),
}


def damage_file(path, damage):
    """Puts the damaged bytes of the file at path, a link or a copy, in its place, or removes
    it."""
    with open(path, "rb") as original:
        left = DAMAGES[damage](original.read(), os.path.basename(path))
    os.remove(path)
    if left is not None:
        with open(path, "wb") as out:
            out.write(left)
