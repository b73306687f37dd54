#include "parts/orbit/orbit_part.h"

void orbitPartInit() {}
void orbitPartDraw(uint32_t) {}
void orbitPartTeardown() {}
