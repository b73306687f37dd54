#include "tools/datagen/generators.h"

int writePictures(const std::string&) { return 1; }
