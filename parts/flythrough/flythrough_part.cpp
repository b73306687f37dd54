#include "parts/flythrough/flythrough_part.h"

void flythroughInit() {}
void flythroughDraw(uint32_t) {}
void flythroughTeardown() {}
