#pragma once
// The part clock and the per-frame step that starts, draws, fades and ends the parts.
#include <cstdint>

struct DemoPart;

// The rows the frame step plays: partTable, or rows of the same names and lengths that a bench
// or a test puts in its place to watch or time what the parts are asked to do.
extern const DemoPart* playedParts;
// Index of the current row of playedParts; partCount once the last row has ended.
extern int currentPart;
// 1 once the current row's init has run and its clock has started.
extern int partStarted;
// The platform clock's reading at show time 0: when the first part's init had run.
extern uint32_t showStartMs;
// The platform clock's reading at the current part's start in the show's schedule.
extern uint32_t partStartMs;

// Milliseconds since the current part's start, correct across one wrap of the 32-bit clock.
uint32_t partElapsedMs();

// Draws one frame. 0 while the show goes on; 1 when it is over (the last part has ended, or
// Escape was seen), after the teardowns that the stop needs. Not to be called after it gave 1.
int frameStep();
