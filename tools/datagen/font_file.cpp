#include "tools/datagen/generators.h"

int writeFontFile(const std::string&) { return 1; }
