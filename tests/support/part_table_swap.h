#pragma once
// Test rows played in place of the part table for the life of one object, over a sequencer
// started afresh: the show's own rows are played again when it goes out of scope.
#include <algorithm>
#include <cstdint>

#include "platform/offscreen.h"
#include "sequencer/frame_step.h"
#include "sequencer/part_table.h"

// The sequencer back before the show's first frame, the virtual clock at startMs.
inline void restartShow(uint32_t startMs = 0) {
    currentPart = 0;
    partStarted = 0;
    showStartMs = 0;
    partStartMs = 0;
    offscreenSetEscape(0);
    offscreenSetClock(startMs);
}

class PartTableSwap {
public:
    PartTableSwap() {
        std::copy(partTable, partTable + partCount, rows_);
        playedParts = rows_;
    }
    ~PartTableSwap() {
        playedParts = partTable;
        offscreenSetEscape(0);
    }
    PartTableSwap(const PartTableSwap&) = delete;
    PartTableSwap& operator=(const PartTableSwap&) = delete;

    // Row row records into the given functions, keeping the real row's name and length.
    void record(int row, void (*draw)(uint32_t), void (*init)(), void (*teardown)()) {
        rows_[row] = {partTable[row].name, draw, init, teardown, partTable[row].durationMs};
    }

private:
    DemoPart rows_[partCount];
};
