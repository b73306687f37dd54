#pragma once
// The show's clock while music plays: the music as heard, from what the output reports of the
// frames it has taken, with the wall clock before the music, after it and whenever the output
// stops taking frames. Plain arithmetic on readings passed in, so that it can be driven by any
// output and by tests.
#include <cstdint>

// What the output has taken of the music, as its mixing thread last reported it.
struct MusicProgress {
    uint64_t framesTaken;  // music frames handed to the output, the latest hand-over included
    uint32_t lastFrames;   // music frames in the latest hand-over; 0 while there has been none
    uint64_t takenAtMs;    // wall-clock reading at the latest hand-over
    uint64_t aliveAtMs;    // wall-clock reading at the latest hand-over of any frames, silence
                           // before the music included; 0 while there has been none
    uint32_t latencyMs;    // from a hand-over until its first frame is heard; before the
                           // music, as far as known, how long the output holds what it took
    int ended;             // the music has played to its end or was stopped
};

struct AudioClock {
    uint32_t rate;       // frames per second
    uint32_t stallMs;    // no hand-over for this long beyond the latency: the output has stopped
    uint32_t startupMs;  // further time the output may take to ask for more music after its
                         // first hand-over (0 unless the host sets it)
    int following;       // 1 from the music's start until its end
    uint64_t originMs;   // the clock's reading when the music's first frame is heard
    uint64_t startedAtMs;  // wall-clock reading when the music was started
    uint64_t wallBase;     // the clock runs on the wall clock from this reading...
    uint64_t wallSinceMs;  // ...taken at this wall-clock reading
    int onWallClock;
    uint64_t lastReading;
};

// A clock on the wall clock, for an output of rate frames per second, with no start-up
// allowance.
AudioClock makeAudioClock(uint32_t rate, uint32_t stallMs, uint64_t nowMs);
// The music starts now: its first frame belongs to the clock's present reading, which holds
// until that frame is heard.
void audioClockStartMusic(AudioClock* clock, uint64_t nowMs);
// The clock's reading at wall-clock time nowMs, never below an earlier reading.
uint64_t audioClockRead(AudioClock* clock, const MusicProgress& progress, uint64_t nowMs);
