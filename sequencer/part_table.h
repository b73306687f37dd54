#pragma once
// The show as a table: four parts played one after another, each for a fixed time.
#include <cstdint>

struct DemoPart {
    void (*draw)(uint32_t elapsedMs);  // milliseconds since the part's own start
    void (*init)();                    // runs in the part's first frame, before its clock starts
    void (*teardown)();                // runs once, when the part ends or the show is stopped in it
    uint32_t durationMs;               // at least 4000: the fade-in and fade-out must not overlap
};

constexpr int partCount = 4;

// Row 0 loads the font that every later part draws text with; row 3's teardown releases it.
// Not const so that tests can put recording rows in.
extern DemoPart partTable[partCount];

constexpr int creditsRow = 3;
