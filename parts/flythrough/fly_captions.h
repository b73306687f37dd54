#pragma once
// The flythrough's four captions: each shown for 5000 ms at the bottom of the screen, fading
// in over its first second and out over its last, sliding 40 pixels in and 40 out.
#include <cstdint>

// Opacity now - start (unsigned ms) into a caption's window: d x 0.001 below 1000, 1 from
// 1000 to 4000, (5000 - d) x 0.001 above; meant for d strictly between 0 and 5000.
float flyCaptionAlpha(uint32_t start, uint32_t now);

// Offset in pixels d ms into a caption's window: from -40 toward 0 over the first second,
// 0 while it holds, 0 up to 40 over the last second, 0 beyond 5000.
float flyCaptionSlide(uint32_t d);

// Draws the caption whose window holds ms (none at a window's bounds), centred at y = 425 of
// the 2D view in the current text colour; odd captions enter from the left, even ones from
// the right.
void drawFlyCaption(uint32_t ms);
