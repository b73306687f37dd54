#include "tools/datagen/generators.h"

int writeModels(const std::string&) { return 1; }
