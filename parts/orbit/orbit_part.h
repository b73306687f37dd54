#pragma once
#include <cstdint>

void orbitPartInit();
void orbitPartDraw(uint32_t elapsedMs);
void orbitPartTeardown();
