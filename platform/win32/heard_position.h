#pragma once
// The music as heard, from the positions that the output's clock reports (IAudioClock): each
// one in units of the clock's own frequency, with the performance counter's time at which the
// device was there. An output lost mid-show is replaced by another that starts from 0 with the
// music where the lost one was handed it last; the frames handed to the lost one count as
// heard. Pure arithmetic on readings passed in, so that tests can drive it.
#include <cstdint>

#include "platform/shared/audio_clock.h"

struct HeardPosition {
    uint32_t rate;          // music frames per second
    uint64_t earlierFrames; // music given to outputs before the present one
    uint64_t frames;        // music heard, the earlier outputs' included
    uint64_t movedAtMs;     // when the present output was at that position; 0 before it moved
};

HeardPosition makeHeardPosition(uint32_t rate);
// The present output was at position (in units of frequency a second) at wall-clock time atMs.
void noteHeardPosition(HeardPosition* heard, uint64_t position, uint64_t frequency,
                       uint64_t atMs);
// A new output takes the music up after givenFrames of it went to the earlier ones.
void continueHeardPosition(HeardPosition* heard, uint64_t givenFrames);
// What the audio clock needs: the frames heard, the clock allowed to run leadMs past the
// latest position before it waits for the next; ended when the music no longer plays.
MusicProgress heardProgress(const HeardPosition& heard, int playing, uint32_t leadMs);
