#pragma once
// The web host's clock (platformMilliseconds): while the music plays, the music as heard from
// the page's Web Audio output, through the audio clock's arithmetic (platform/shared/
// audio_clock) that the desktop hosts use; the page's own clock before and after. Each live
// frame is handed the clock as it will read when the frame is seen (platform/shared/
// frame_lead). On the capture tool's fixed schedule it reads what the stepper set
// (platform/stepped_clock.h) and nothing else.

// The music starts now.
void webClockStartMusic();
// The frame that read the clock has been handed to the browser.
void webClockFrameShown();
