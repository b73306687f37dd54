#include "sequencer/part_table.h"

#include "parts/credits.h"
#include "parts/flythrough/flythrough_part.h"
#include "parts/intro.h"
#include "parts/orbit/orbit_part.h"

DemoPart partTable[partCount] = {
    {introDraw,      introInit,      introTeardown,       7000},
    {orbitPartDraw,  orbitPartInit,  orbitPartTeardown,  58000},
    {flythroughDraw, flythroughInit, flythroughTeardown, 35000},
    {creditsDraw,    creditsInit,    creditsTeardown,    67000},
};
