#include "parts/credits.h"

void creditsInit() {}
void creditsDraw(uint32_t) {}
void creditsTeardown() {}
