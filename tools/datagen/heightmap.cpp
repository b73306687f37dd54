#include "tools/datagen/generators.h"

int writeHeightmap(const std::string&) { return 1; }
