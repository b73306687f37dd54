#pragma once
// The Windows host's millisecond clock: timeGetTime before the music and after it; while it
// plays, the music as heard, from waveOutGetPosition (platform/shared/audio_clock.h).
#include <windows.h>
#include <mmsystem.h>

#include <cstdint>

// The output is open on device, at rate frames per second, and is handed buffers of
// bufferFrames frames; its position counts from 0.
void musicClockAttach(HWAVEOUT device, uint32_t rate, uint32_t bufferFrames);
// The output is about to close: the clock goes on from where it is, on the wall clock.
void musicClockDetach();
// The music starts now, from its beginning, with the output's position at 0.
void musicClockStartMusic();
// The music has been played to its end, or was stopped.
void musicClockEndMusic();
// Takes a reading of the output's position: the feeder thread calls it every few milliseconds,
// so that each step of the position is seen soon after it is made.
void musicClockPoll();
// The show's clock reading, unsigned 32-bit milliseconds.
uint32_t musicClockMilliseconds();
