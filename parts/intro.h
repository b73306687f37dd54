#pragma once
// The logo intro: one still picture, centred on black, between the sequencer's fades. Its init
// also sets the show's starting view state and loads the font every later part writes with.
#include <cstdint>

void introInit();
void introDraw(uint32_t elapsedMs);
void introTeardown();
