#pragma once
// The show as a table: four parts played one after another, each for a fixed time.
#include <cstdint>

#include "sequencer/show_timeline.h"

struct DemoPart {
    const char* name;                  // as the bench and the tests call the part
    void (*draw)(uint32_t elapsedMs);  // milliseconds since the part's start in the show
    void (*init)();                    // runs in the part's first frame, before it draws
    void (*teardown)();                // runs once, when the part ends or the show is stopped in it
    uint32_t durationMs;               // at least 4000: the fade-in and fade-out must not overlap
};

// The show's parts in order, named, with their lengths from the timeline. Row 0 loads the font
// that every later part draws text with; row 3's teardown releases it.
extern const DemoPart partTable[partCount];
