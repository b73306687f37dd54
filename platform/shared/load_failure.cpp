#include "platform/shared/load_failure.h"

#include <cstdio>

void printLoadFailure(const char* path, const char* reason) {
    std::fprintf(stderr, "vellmora: cannot load %s%s%s\n", path, reason ? ": " : "",
                 reason ? reason : "");
}
