#pragma once
#include <cstdint>

void flythroughInit();
void flythroughDraw(uint32_t elapsedMs);
void flythroughTeardown();
