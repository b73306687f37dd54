#pragma once
// The orbit part's eight two-line captions. Each shows for 4000 ms: it fades in over the first
// 1000 while sliding 40 pixels into place, rests for 2000, then fades out sliding on. The two
// lines of a pair slide in opposite directions.
#include <cstdint>

// Opacity 0..1 at d ms since a caption's start: d x 0.001 below 1000, 1 up to 3000,
// (4000 - d) x 0.001 up to 4000, 0 beyond.
float orbitCaptionAlpha(uint32_t d);

// Horizontal offset in pixels at d ms since a caption's start: (d - 1000) x 0.04 below 1000
// (-40 up to -0.04), 0 up to 3000, (d - 3000) x 0.04 up to 4000 (0.04 up to 40), 0 beyond.
float orbitCaptionSlide(uint32_t d);

// Draws the first caption whose window [start, start + 3999] holds elapsedMs, if any, in the
// current text colour. Expects the 2D view.
void drawOrbitCaption(uint32_t elapsedMs);
