#pragma once
// The desktop host's millisecond clock: the wall clock, and the music as heard while it plays
// (platform/shared/audio_clock.h). The music stream layer tells it when the output opens and
// closes and when the music starts.
#include <cstdint>

// The output is open at rate frames per second, with frameBytes bytes per frame and buffers of
// bufferFrames frames; from now on the frames it takes are counted.
void musicClockAttach(uint32_t rate, uint32_t frameBytes, uint32_t bufferFrames);
// The output is about to close: the clock goes on from where it is, on the wall clock.
void musicClockDetach();
// The music is about to start from its beginning; its first buffer is the first one counted.
void musicClockStartMusic();
// The music was stopped, or could not start.
void musicClockStopMusic();
// The show's clock reading, unsigned 32-bit milliseconds.
uint32_t musicClockMilliseconds();
