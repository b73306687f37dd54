#pragma once
// The clock the show stepper (tools/capture/show_stepper) moves: the offscreen host's virtual
// clock, and the web host's while it draws the capture tool's fixed schedule. Either host's
// platformMilliseconds() then reads exactly what was set, and nothing else moves it.
#include <cstdint>

void offscreenSetClock(uint32_t ms);
