#pragma once
// The show on the offscreen host's virtual clock, moved by show time: the sum of the earlier
// parts' lengths plus the current part's own time. The virtual clock reads show time, and a
// part's init runs at the exact boundary where the part before it ended, taking no virtual
// time: the picture never lags the music as it does live.
//
// Parts may carry state from frame to frame (the flythrough moves its camera by the time since
// its previous frame), so a frame depends on every frame drawn before it. Every caller draws
// the same fixed schedule (showScheduleMs) so that a show time gives the same picture each run.
#include <cstdint>

#include "sequencer/show_timeline.h"

// Show time of frame n of a schedule at fps frames per second: floor(n * 1000 / fps).
uint32_t showScheduleMs(uint64_t n, int fps);

enum class ShowStep {
    Reached,  // the frame for the asked show time is in the framebuffer
    Passing,  // a frame on the way: a part drawn at its end, or a part's first frame
    Over,     // the show has ended (the credits' teardown has run); frameStep is done
};

// Runs one frameStep towards show time showMs, which must not lie before the time asked for in
// the previous call. A part whose time runs out before showMs is drawn once at its end and
// torn down; the next part starts at that boundary and draws its first frame there; then a
// frame is drawn at showMs itself.
ShowStep stepShowTowards(uint32_t showMs);

// Steps until the frame for showMs is drawn: 1, or 0 when the show ends before it.
int stepShowTo(uint32_t showMs);
