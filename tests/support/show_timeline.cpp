// Writes the show's timeline and its data files, as one JSON object to standard output: the
// cases written in Python take the parts' names, starts and lengths and the data folder's files
// from it at build time rather than keeping copies of their own.
#include <cstdio>

#include "parts/credits.h"
#include "resources/data_files.h"
#include "sequencer/part_table.h"

int main() {
    std::printf("{\"parts\": [");
    for (int row = 0; row < partCount; ++row) {
        std::printf("%s{\"name\": \"%s\", \"start_ms\": %u, \"length_ms\": %u}", row ? ", " : "",
                    partTable[row].name, partStartShowMs(row), partTable[row].durationMs);
    }
    std::printf("], \"show_ms\": %u, \"ring_entrance_ms\": %u, \"credits_scroll_px_per_s\": %g, "
                "\"data_files\": [", showLengthMs(), ringEntranceShowMs,
                1000.0 * creditsScrollPerMs);
    bool first = true;
    for (const DataFile& file : dataFiles) {
        std::printf("%s{\"name\": \"%s\", \"loaded_by\": \"%s\"}", first ? "" : ", ",
                    dataFileName(file.path), file.loadedBy);
        first = false;
    }
    std::printf("]}\n");
    return 0;
}
