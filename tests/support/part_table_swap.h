#pragma once
// Test rows in the part table for the life of one object, over a sequencer started afresh:
// the real rows come back when it goes out of scope.
#include <cstdint>

#include "platform/offscreen.h"
#include "sequencer/frame_step.h"
#include "sequencer/part_table.h"

// The sequencer back before the show's first frame, the virtual clock at startMs.
inline void restartShow(uint32_t startMs = 0) {
    currentPart = 0;
    partStarted = 0;
    partStartMs = 0;
    offscreenSetEscape(0);
    offscreenSetClock(startMs);
}

class PartTableSwap {
public:
    PartTableSwap() {
        for (int i = 0; i < partCount; ++i) saved_[i] = partTable[i];
    }
    ~PartTableSwap() {
        for (int i = 0; i < partCount; ++i) partTable[i] = saved_[i];
        offscreenSetEscape(0);
    }
    PartTableSwap(const PartTableSwap&) = delete;
    PartTableSwap& operator=(const PartTableSwap&) = delete;

    // Row row records into the given functions, keeping the real row's length.
    static void record(int row, void (*draw)(uint32_t), void (*init)(), void (*teardown)()) {
        partTable[row] = {draw, init, teardown, partTable[row].durationMs};
    }

private:
    DemoPart saved_[partCount];
};
