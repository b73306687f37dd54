#include "sequencer/part_table.h"

#include "parts/credits.h"
#include "parts/flythrough/flythrough_part.h"
#include "parts/intro.h"
#include "parts/orbit/orbit_part.h"

const DemoPart partTable[partCount] = {
    {"intro",      introDraw,      introInit,      introTeardown,       7000},
    {"orbit",      orbitPartDraw,  orbitPartInit,  orbitPartTeardown,  58000},
    {"flythrough", flythroughDraw, flythroughInit, flythroughTeardown, 35000},
    {"credits",    creditsDraw,    creditsInit,    creditsTeardown,    67000},
};
