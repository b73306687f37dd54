#include "platform/win32/heard_position.h"

HeardPosition makeHeardPosition(uint32_t rate) {
    HeardPosition heard{};
    heard.rate = rate;
    return heard;
}

void noteHeardPosition(HeardPosition* heard, uint64_t position, uint64_t frequency,
                       uint64_t atMs) {
    if (frequency == 0) return;
    // A reading that lags one taken earlier (two threads read it) says nothing new.
    const uint64_t frames = heard->earlierFrames + position * heard->rate / frequency;
    if (frames <= heard->frames || atMs < heard->movedAtMs) return;
    heard->frames = frames;
    heard->movedAtMs = atMs;
}

void continueHeardPosition(HeardPosition* heard, uint64_t givenFrames) {
    // What the lost output held and had not played is gone: the music goes on after it.
    if (givenFrames > heard->frames) heard->frames = givenFrames;
    heard->earlierFrames = heard->frames;
}

MusicProgress heardProgress(const HeardPosition& heard, int playing, uint32_t leadMs) {
    MusicProgress progress{};
    progress.ended = !playing;
    progress.aliveAtMs = heard.movedAtMs;
    progress.latencyMs = 0;  // the position is what has been heard
    if (heard.frames == 0) return progress;
    // The latest position holds from its time on; the clock may run on from there by the
    // lead, and then waits for the next.
    const uint32_t lead = heard.rate * leadMs / 1000;
    progress.framesTaken = heard.frames + lead;
    progress.lastFrames = lead;
    progress.takenAtMs = heard.movedAtMs;
    return progress;
}
