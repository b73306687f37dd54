/*
 * Binds each part's draw, init and teardown functions to its name and its length from the
 * timeline, one row per index constant in playing order, for frameStep to walk.
 */
#include "sequencer/part_table.h"

#include "parts/credits.h"
#include "parts/flythrough/flythrough_part.h"
#include "parts/intro.h"
#include "parts/orbit/orbit_part.h"

const DemoPart partTable[partCount] = {
    {"intro",      introDraw,      introInit,      introTeardown,      partLengthMs[introRow]},
    {"orbit",      orbitPartDraw,  orbitPartInit,  orbitPartTeardown,  partLengthMs[orbitRow]},
    {"flythrough", flythroughDraw, flythroughInit, flythroughTeardown, partLengthMs[flythroughRow]},
    {"credits",    creditsDraw,    creditsInit,    creditsTeardown,    partLengthMs[creditsRow]},
};
