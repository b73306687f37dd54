#include "tools/capture/show_stepper.h"

#include "platform/stepped_clock.h"
#include "sequencer/frame_step.h"
#include "sequencer/part_table.h"

uint32_t showScheduleMs(uint64_t n, int fps) {
    return static_cast<uint32_t>(n * 1000 / static_cast<uint64_t>(fps));
}

ShowStep stepShowTowards(uint32_t showMs) {
    if (currentPart == partCount) return ShowStep::Over;
    const uint32_t start = partStartShowMs(currentPart);
    const uint32_t end = start + partTable[currentPart].durationMs;

    uint32_t clockMs = showMs;
    if (!partStarted) {
        clockMs = start;  // its clock starts on the boundary, so part time is show time - start
    } else if (showMs >= end) {
        clockMs = end;  // drawn at exactly its length: fully faded out, and ended
    }
    offscreenSetClock(clockMs);
    if (frameStep()) return ShowStep::Over;
    return clockMs == showMs && currentPart < partCount && partStarted ? ShowStep::Reached
                                                                      : ShowStep::Passing;
}

int stepShowTo(uint32_t showMs) {
    while (true) {
        switch (stepShowTowards(showMs)) {
            case ShowStep::Reached: return 1;
            case ShowStep::Over: return 0;
            case ShowStep::Passing: break;
        }
    }
}
