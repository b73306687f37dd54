#pragma once
// The music as heard, from what waveOutGetPosition reports: the frames played, read now and then
// by the show's thread and the feeder thread. Each new position is dated when it is first seen
// (the position moves in steps: of 10 ms under Wine). A position half a buffer or more ahead of
// the time since the start counted a buffer as played when the output took it (Wine counts the
// first one so); that buffer is left out of it and of every position after it. Pure arithmetic
// on readings passed in, so that tests can drive it.
#include <cstdint>

#include "platform/shared/audio_clock.h"

struct PlayedPosition {
    uint32_t rate;          // frames per second
    uint32_t bufferFrames;  // the frames of one buffer handed to the output
    uint64_t startedAtMs;   // wall clock when the output was started
    uint64_t headFrames;    // what the output counted at once, before any of it was played
    int headKnown;          // the first position that moved has been seen
    uint64_t position;      // frames played, the head left out
    uint64_t movedAtMs;     // wall clock when that position was first seen; 0 before it moved
};

// The output starts playing at wall-clock time startedAtMs, from position 0.
PlayedPosition makePlayedPosition(uint32_t rate, uint32_t bufferFrames, uint64_t startedAtMs);
// A reading of the output's position, in frames, taken at wall-clock time nowMs.
void notePlayedPosition(PlayedPosition* played, uint64_t reported, uint64_t nowMs);
// What the audio clock needs: the frames heard, the clock allowed to run leadMs past the latest
// position before it waits for the next; ended when the music no longer plays.
MusicProgress playedProgress(const PlayedPosition& played, int playing, uint32_t leadMs);
