#include "parts/intro.h"

void introInit() {}
void introDraw(uint32_t) {}
void introTeardown() {}
