// The capture tool's show stepper with rows that record what they are asked to do and at which
// virtual clock reading: show time must be each part's start plus its own time, with no load
// lag at the boundaries, whichever frames the schedule asks for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/offscreen.h"
#include "sequencer/frame_step.h"
#include "sequencer/part_table.h"
#include "support/part_table_swap.h"
#include "tools/capture/show_stepper.h"

namespace {

// This is shared by every recorder and every test; SetUp and stepTo clear it so that each check
// sees only the calls made since the last step.
std::vector<std::string> events;

// Tags each call with the offscreen clock reading, so the tests can see the virtual time at which
// a part was initialised, drawn or torn down.
std::string at() { return "@" + std::to_string(offscreenClock()); }

// Each row gets its own plain function through a template parameter, because the table takes
// function pointers, which cannot capture the row number.
template <int row>
void recordInit() {
    events.push_back("init" + std::to_string(row) + at());
}

template <int row>
void recordDraw(uint32_t t) {
    events.push_back("draw" + std::to_string(row) + " t=" + std::to_string(t) + at());
}

template <int row>
void recordTeardown() {
    events.push_back("teardown" + std::to_string(row) + at());
}

using Events = std::vector<std::string>;

class ShowStepperTest : public ::testing::Test {
protected:
    void SetUp() override {
        swap_.record(0, recordDraw<0>, recordInit<0>, recordTeardown<0>);
        swap_.record(1, recordDraw<1>, recordInit<1>, recordTeardown<1>);
        swap_.record(2, recordDraw<2>, recordInit<2>, recordTeardown<2>);
        swap_.record(3, recordDraw<3>, recordInit<3>, recordTeardown<3>);
        // The events are cleared after the restart, so the tests see only what their own steps
        // cause.
        restartShow();
        events.clear();
    }

    // Steps to each time in turn, each expected to give its frame; the events since the last.
    Events stepTo(const std::vector<uint32_t>& times) {
        for (uint32_t showMs : times) {
            // stepShowTo returns 1 when it produced a frame for that time.
            EXPECT_EQ(stepShowTo(showMs), 1) << "expected a frame at show time " << showMs;
        }
        Events seen = events;
        events.clear();
        return seen;
    }

private:
    PartTableSwap swap_;
};

TEST(ShowSchedule, PartsStartAtTheSumOfTheLengthsBeforeThem) {
    // The part lengths are 7000, 58000, 35000 and 67000 ms; the table has partCount + 1 entries,
    // and the last one is the show's end.
    const uint32_t starts[] = {0, 7000, 65000, 100000, 167000};
    for (int row = 0; row <= partCount; ++row) {
        EXPECT_EQ(partStartShowMs(row), starts[row]) << "row " << row;
    }
    EXPECT_EQ(showLengthMs(), 167000u);
}

TEST(ShowSchedule, FrameNIsAtTheFloorOfNThousandthsOverFps) {
    struct Case {
        uint64_t n;
        int fps;
        uint32_t showMs;
    };
    // Each time is floor(n * 1000 / fps): for example frame 1 at 60 fps is 1000 / 60 = 16.67,
    // giving 16, and frame 10020 is exactly 167000, the show's end.
    const Case cases[] = {
        {0,     60, 0},
        {1,     60, 16},
        {2,     60, 33},
        {3,     60, 50},
        {10019, 60, 166983},
        {10020, 60, 167000},
        {7,     30, 233},
        {1,     1000, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(showScheduleMs(c.n, c.fps), c.showMs)
            << "frame " << c.n << " at " << c.fps << " fps";
    }
}

TEST_F(ShowStepperTest, TheFirstFrameIsTheIntroAtItsStart) {
    EXPECT_EQ(stepTo({0}), (Events{"init0@0", "draw0 t=0@0"}));
}

TEST_F(ShowStepperTest, EachFrameIsDrawnAtItsPartsOwnTime) {
    const struct {
        uint32_t showMs;
        const char* draw;
    } cases[] = {
        {40000,  "draw1 t=33000@40000"},
        {64999,  "draw1 t=57999@64999"},
        {80000,  "draw2 t=15000@80000"},
        {99999,  "draw2 t=34999@99999"},
        {130000, "draw3 t=30000@130000"},
        {166999, "draw3 t=66999@166999"},
    };
    for (const auto& c : cases) {
        const Events seen = stepTo({c.showMs});
        ASSERT_FALSE(seen.empty()) << "nothing drawn at " << c.showMs;
        EXPECT_EQ(seen.back(), c.draw) << "at show time " << c.showMs;
    }
}

TEST_F(ShowStepperTest, APartEndsAndTheNextStartsOnTheBoundaryBetweenTwoFrames) {
    stepTo({0, 6983});
    // Stepping from 6983 to 7016 crosses 7000: part 0 is drawn at its end and torn down, and part
    // 1 is initialised and drawn at t=0, all with the clock at 7000, before the 7016 frame.
    EXPECT_EQ(stepTo({7016}), (Events{"draw0 t=7000@7000", "teardown0@7000", "init1@7000",
                                      "draw1 t=0@7000", "draw1 t=16@7016"}));
}

TEST_F(ShowStepperTest, AFrameOnTheBoundaryIsTheNextPartsFirstFrame) {
    stepTo({0, 64983});
    // A frame exactly on 65000 follows part 1's last draw at 58000 and becomes part 2's t=0 frame.
    EXPECT_EQ(stepTo({65000}), (Events{"draw1 t=58000@65000", "teardown1@65000", "init2@65000",
                                       "draw2 t=0@65000"}));
}

TEST_F(ShowStepperTest, AFarJumpStartsEveryPartOnItsOwnBoundary) {
    // A single jump from the start still passes through every boundary in turn instead of skipping
    // parts.
    EXPECT_EQ(stepTo({80000}), (Events{"init0@0", "draw0 t=0@0",
                                       "draw0 t=7000@7000", "teardown0@7000",
                                       "init1@7000", "draw1 t=0@7000",
                                       "draw1 t=58000@65000", "teardown1@65000",
                                       "init2@65000", "draw2 t=0@65000",
                                       "draw2 t=15000@80000"}));
}

TEST_F(ShowStepperTest, TheShowEndsAtItsLengthWithTheCreditsTornDownOnce) {
    stepTo({166983});
    // 167000 is the show's length: no frame is returned, but the credits still get a final draw at
    // 67000 and are torn down.
    EXPECT_EQ(stepShowTo(167000), 0);
    EXPECT_EQ(events, (Events{"draw3 t=67000@167000", "teardown3@167000"}));
    events.clear();
    // Stepping past the end reports Over and makes no calls, so the credits are torn down only
    // once.
    EXPECT_EQ(stepShowTowards(170000), ShowStep::Over);
    EXPECT_TRUE(events.empty()) << "nothing may run after the show's end, got " << events.size()
                                << " calls";
}

}  // namespace
