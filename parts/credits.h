#pragma once
// The credits scroller: centred lines rising over black at 0.04 pixels per millisecond, 40
// pixels apart. Its teardown releases the font, which has lived since the logo intro.
#include <cstdint>

struct CreditLine {
    float r, g, b;     // white for headings, grey for names and details
    const char* text;  // null for an empty row
};

constexpr int creditsRowCount = 55;
constexpr float creditsScrollPerMs = 0.04f;  // pixels
extern const CreditLine creditsTable[creditsRowCount];

void creditsInit();
void creditsDraw(uint32_t elapsedMs);
void creditsTeardown();
