#pragma once
// The show's timeline in milliseconds: the parts' lengths in the order they play, where each
// begins in show time (the sum of the earlier parts' lengths, load times not counted) and the
// whole show, 167000 ms. Constants only, so that the part table, the capture tool, the data
// generator's music and the tests all read the same figures.
#include <cstdint>

#include "parts/orbit/ring_entrance.h"

constexpr int partCount = 4;

// Rows of the part table.
constexpr int introRow = 0;
constexpr int orbitRow = 1;
constexpr int flythroughRow = 2;
constexpr int creditsRow = 3;

constexpr uint32_t partLengthMs[partCount] = {
    7000,   // intro
    58000,  // orbit
    35000,  // flythrough
    67000,  // credits
};

// Show time at which row begins (0, 7000, 65000, 100000); row partCount is the show's end.
constexpr uint32_t partStartShowMs(int row) {
    return row == 0 ? 0 : partStartShowMs(row - 1) + partLengthMs[row - 1];
}

constexpr uint32_t showLengthMs() { return partStartShowMs(partCount); }

// The ring's entrance in show time, where the music changes within the orbit part.
constexpr uint32_t ringEntranceShowMs = partStartShowMs(orbitRow) + ringEntranceMs;
