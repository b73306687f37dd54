/*
 * Reports a file that failed to load, adding the reason only when one is given.
 */
#include "platform/shared/load_failure.h"

#include "platform/show_services.h"

void printLoadFailure(const char* path, const char* reason) {
    platformPrintError("vellmora: cannot load %s%s%s\n", path, reason ? ": " : "",
                       reason ? reason : "");
}
