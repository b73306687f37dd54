#pragma once
// The Windows host's millisecond clock: the performance counter before the music and after it;
// while it plays, the music as heard, from the output's own clock (heard_position.h,
// platform/shared/audio_clock.h).
#include <cstdint>

#include "platform/win32/audio_endpoint.h"

// The output is open: its positions count from 0.
void musicClockAttach(AudioEndpoint* endpoint);
// The output is about to close, or is gone: the clock goes on from where it is, on the
// performance counter, until another is attached.
void musicClockDetach();
// The music starts now, from its beginning, with the output's position at 0.
void musicClockStartMusic();
// Another output takes the music up, after givenFrames of it went to the earlier ones.
void musicClockContinue(AudioEndpoint* endpoint, uint64_t givenFrames);
// The music has been played to its end, or was stopped.
void musicClockEndMusic();
// Takes a reading of the output's position: the feeder thread calls it every few milliseconds,
// so that the clock notices soon when the output stops.
void musicClockPoll();
// The show's clock reading, unsigned 32-bit milliseconds.
uint32_t musicClockMilliseconds();
