// The clock as a frame will be seen: the reading plus the median time the recent frames took
// from their first reading to their swap, capped, never stepping back.
#include <gtest/gtest.h>

#include <vector>

#include "platform/shared/frame_lead.h"

namespace {

// Frames that each take the given milliseconds from their first reading to their swap, on a
// clock that keeps pace with the wall clock; the next frame reads right after.
struct Frames {
    FrameLead lead{};
    uint32_t clockMs = 1000;
    uint64_t wallUs = 7000000;

    uint32_t frame(uint32_t tookMs) {
        const uint32_t shown = frameLeadRead(&lead, clockMs, wallUs);
        const uint32_t readMs = clockMs;
        clockMs += tookMs;
        wallUs += tookMs * 1000ull;
        frameLeadSwapped(&lead, wallUs);
        return shown - readMs;  // the lead this frame was drawn with
    }
};

struct LeadCase {
    const char* name;
    std::vector<uint32_t> tookMs;  // the frames before the one looked at
    uint32_t leadMs;               // what that one is drawn with
};

TEST(FrameLead, IsTheMedianOfTheRecentFramesCapped) {
    const LeadCase cases[] = {
        {"the first frame", {}, 0},
        {"steady frames", {4, 4, 4, 4, 4}, 4},
        {"one stall among them", {4, 4, 4, 4, 900, 4, 4, 4, 4}, 4},
        {"only the latest nine count", {30, 30, 30, 30, 30, 6, 6, 6, 6, 6, 6, 6, 6, 6}, 6},
        {"a machine that has slowed", {4, 4, 4, 20, 20, 20, 20, 20, 20}, 20},
        {"frames slower than the cap", {80, 80, 80}, frameLeadMaxMs},
    };
    for (const LeadCase& c : cases) {
        Frames frames;
        for (uint32_t ms : c.tookMs) frames.frame(ms);
        EXPECT_EQ(frames.frame(1), c.leadMs) << c.name;
    }
}

TEST(FrameLead, EveryReadingOfAFrameHasItsLeadAndNoneStepsBack) {
    Frames frames;
    for (int i = 0; i < frameLeadFrames; ++i) frames.frame(40);
    // The frame's first reading sets its lead; a later one in the same frame keeps it.
    EXPECT_EQ(frameLeadRead(&frames.lead, 5000, 5000000), 5040u);
    EXPECT_EQ(frameLeadRead(&frames.lead, 5010, 5010000), 5050u);
    frameLeadSwapped(&frames.lead, 5012000);
    // The machine is quick again: the lead falls to 2 ms, and the readings hold meanwhile.
    uint32_t previous = 5050;
    for (int i = 0; i < frameLeadFrames; ++i) {
        const uint32_t clock = 5012 + 2 * i;
        const uint32_t reading = frameLeadRead(&frames.lead, clock, clock * 1000ull);
        EXPECT_GE(reading, previous) << i;
        previous = reading;
        frameLeadSwapped(&frames.lead, (clock + 2) * 1000ull);
    }
    EXPECT_EQ(frameLeadRead(&frames.lead, 5100, 5100000), 5102u);
}

TEST(FrameLead, ReadingsCrossTheWrapOfTheClock) {
    Frames frames;
    frames.clockMs = 0xFFFFFFF0u;
    for (int i = 0; i < 3; ++i) frames.frame(10);
    EXPECT_EQ(frameLeadRead(&frames.lead, 0x10, frames.wallUs), 0x1Au);
}

TEST(FrameLead, ASwapWithoutAReadingAddsNothing) {
    Frames frames;
    frames.frame(6);
    frameLeadSwapped(&frames.lead, 999999999);  // a frame that drew nothing of the show
    EXPECT_EQ(frames.frame(6), 6u);
}

TEST(FrameLead, CounterTicksInMicroseconds) {
    EXPECT_EQ(counterMicroseconds(3000000000ull, 1000000000ull), 3000000u);
    EXPECT_EQ(counterMicroseconds(10000001ull, 10000000ull), 1000000u);
    EXPECT_EQ(counterMicroseconds(UINT64_MAX, 1000000000ull), UINT64_MAX / 1000);
}

}  // namespace
