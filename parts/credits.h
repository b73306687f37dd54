#pragma once
#include <cstdint>

void creditsInit();
void creditsDraw(uint32_t elapsedMs);
void creditsTeardown();
