// Writes the show's timeline, read from the part table, as one JSON object to standard output:
// the cases written in Python take the parts' names, starts and lengths from it at build time
// rather than keeping copies of their own.
#include <cstdio>

#include "sequencer/part_table.h"
#include "tools/capture/show_stepper.h"

int main() {
    std::printf("{\"parts\": [");
    for (int row = 0; row < partCount; ++row) {
        std::printf("%s{\"name\": \"%s\", \"start_ms\": %u, \"length_ms\": %u}", row ? ", " : "",
                    partTable[row].name, partStartShowMs(row), partTable[row].durationMs);
    }
    std::printf("], \"show_ms\": %u}\n", showLengthMs());
    return 0;
}
