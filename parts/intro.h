#pragma once
#include <cstdint>

void introInit();
void introDraw(uint32_t elapsedMs);
void introTeardown();
