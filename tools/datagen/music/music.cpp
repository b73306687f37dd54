#include "tools/datagen/generators.h"

int writeMusic(const std::string&) { return 1; }
