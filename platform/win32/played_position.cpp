#include "platform/win32/played_position.h"

PlayedPosition makePlayedPosition(uint32_t rate, uint32_t bufferFrames, uint64_t startedAtMs) {
    PlayedPosition played{};
    played.rate = rate;
    played.bufferFrames = bufferFrames;
    played.startedAtMs = startedAtMs;
    return played;
}

void notePlayedPosition(PlayedPosition* played, uint64_t reported, uint64_t nowMs) {
    if (!played->headKnown && reported > 0) {
        const uint64_t elapsedMs = nowMs > played->startedAtMs ? nowMs - played->startedAtMs : 0;
        const uint64_t elapsedFrames = elapsedMs * played->rate / 1000;
        if (reported >= elapsedFrames + played->bufferFrames / 2)
            played->headFrames = played->bufferFrames;
        played->headKnown = 1;
    }
    const uint64_t heard = reported > played->headFrames ? reported - played->headFrames : 0;
    if (heard > played->position) {
        played->position = heard;
        played->movedAtMs = nowMs;
    }
}

MusicProgress playedProgress(const PlayedPosition& played, int playing, uint32_t leadMs) {
    MusicProgress progress{};
    progress.ended = !playing;
    progress.aliveAtMs = played.movedAtMs;
    progress.latencyMs = 0;  // the position is what has been played
    if (played.position == 0) return progress;
    // The latest position was reached when it was first seen; the clock may run on from there
    // by the lead, and then waits for the next.
    const uint32_t lead = played.rate * leadMs / 1000;
    progress.framesTaken = played.position + lead;
    progress.lastFrames = lead;
    progress.takenAtMs = played.movedAtMs;
    return progress;
}
