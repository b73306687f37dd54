#pragma once
// Drives the real sequencer on the virtual clock from the first frame of the show.
#include <cstdint>

#include "platform/offscreen.h"
#include "sequencer/frame_step.h"
#include "support/part_table_swap.h"

// One frame at the given time of the current part, whose clock started at virtual time 0
// (true for every part when each is started by a frame at clock 0).
inline int frameAtPartTime(uint32_t ms) {
    offscreenSetClock(ms);
    return frameStep();
}
