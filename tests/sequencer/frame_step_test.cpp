// The sequencer's state machine on the virtual clock, with rows that record what they are asked
// to do. The fade is read back from the rendering state drawFade leaves (its colour's alpha) and
// from the pixels.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/offscreen.h"
#include "sequencer/frame_step.h"
#include "sequencer/part_table.h"
#include "views/views.h"
#include "support/frame.h"
#include "support/part_table_swap.h"

namespace {

std::vector<std::string> events;
uint32_t clockStepDuringDraw = 0;  // a slow frame: the clock moves while the part draws
constexpr float noFade = -7;       // the alpha each recording draw leaves behind

template <int row>
void recordInit() {
    events.push_back("init" + std::to_string(row));
}

template <int row>
void recordDraw(uint32_t t) {
    events.push_back("draw" + std::to_string(row) + "@" + std::to_string(t));
    // A white frame in the 2D view, as a part leaves it, with a marker colour for "no fade".
    setView2D();
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor4f(1, 1, 1, noFade);
    offscreenAdvanceClock(clockStepDuringDraw);
}

template <int row>
void recordTeardown() {
    events.push_back("teardown" + std::to_string(row));
}

float lastFadeAlpha() {
    float colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    return colour[3];
}

class FrameStepTest : public ::testing::Test {
protected:
    void SetUp() override { restartRecording(); }

    // Recording rows of the real lengths (7000, 58000, 35000, 67000), the show not yet begun.
    void restartRecording() {
        swap_.record(0, recordDraw<0>, recordInit<0>, recordTeardown<0>);
        swap_.record(1, recordDraw<1>, recordInit<1>, recordTeardown<1>);
        swap_.record(2, recordDraw<2>, recordInit<2>, recordTeardown<2>);
        swap_.record(3, recordDraw<3>, recordInit<3>, recordTeardown<3>);
        events.clear();
        clockStepDuringDraw = 0;
        restartShow(1000);
    }

    // One frame at the given time of the current part (whose clock started at 1000).
    int frameAt(uint32_t partMs) {
        offscreenSetClock(1000 + partMs);
        return frameStep();
    }

private:
    PartTableSwap swap_;
};

struct FadeCase {
    uint32_t t;
    float alpha;  // noFade when no overlay is drawn
};

TEST_F(FrameStepTest, FadeAlphaOverTheFirstAndLastTwoSecondsOfARow) {
    const FadeCase cases[] = {
        {0, 1.0f},    {1000, 0.5f}, {1999, 0.0005f}, {2000, noFade}, {4999, noFade},
        {5000, 0.0f}, {6999, 1.0f - 0.0005f},        {7040, 1.02f},
    };
    for (const FadeCase& c : cases) {
        restartRecording();
        ASSERT_EQ(frameAt(0), 0);  // starts row 0, its clock at 1000
        frameAt(c.t);
        EXPECT_FLOAT_EQ(lastFadeAlpha(), c.alpha) << "at t = " << c.t;
    }
}

TEST_F(FrameStepTest, FadeDarkensWhatThePartDrew) {
    frameAt(0);
    EXPECT_EQ(readFrame().at(320, 240).r, 0) << "t = 0 is fully black";
    frameAt(1000);
    EXPECT_NEAR(readFrame().at(320, 240).r, 128, 1) << "t = 1000 is half dark";
    frameAt(3000);
    EXPECT_EQ(readFrame().at(320, 240).r, 255) << "t = 3000 is untouched";
}

TEST_F(FrameStepTest, PlaysTheRowsInOrderForTheirDurationsAndEndsByItself) {
    // One frame every 1000 ms of show time, plus whatever the inits cost (nothing here).
    int frames = 0;
    while (!frameStep()) {
        offscreenAdvanceClock(1000);
        ASSERT_LT(++frames, 200);
    }
    // The four rows last 7, 58, 35 and 67 seconds; every boundary costs one extra frame.
    const std::vector<std::string> expectedEnds = {"draw0@7000", "teardown0", "init1",
                                                   "draw1@0"};
    const auto ending = std::search(events.begin(), events.end(), expectedEnds.begin(),
                                    expectedEnds.end());
    EXPECT_NE(ending, events.end());
    EXPECT_EQ(events.back(), "teardown3");
    EXPECT_EQ(std::count(events.begin(), events.end(), "teardown3"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "init1"), 1);
    EXPECT_EQ(currentPart, partCount);
    EXPECT_EQ(frames, 7 + 58 + 35 + 67 + 3);
}

TEST_F(FrameStepTest, FrameThatCrossesTheEndWhileDrawingEndsThePart) {
    frameAt(0);
    clockStepDuringDraw = 20;
    EXPECT_EQ(frameAt(6990), 0);  // drawn at 6990, the second reading is 7010
    EXPECT_EQ(events, (std::vector<std::string>{"init0", "draw0@0", "draw0@6990", "teardown0"}));
    EXPECT_LT(lastFadeAlpha(), 1.0f);
    EXPECT_EQ(currentPart, 1);
    EXPECT_EQ(partStarted, 0);
}

struct StopCase {
    const char* name;
    int rowsToFinish;  // rows played to their end before Escape
    bool escapeInEndingFrame;
    std::vector<std::string> tail;  // the last events
};

TEST_F(FrameStepTest, EscapeStopsTheShowWithTheRightTeardowns) {
    const StopCase cases[] = {
        {"held from the start", 0, false, {"init0", "draw0@0", "teardown0", "teardown3"}},
        {"during row 1", 1, false, {"init1", "draw1@0", "teardown1", "teardown3"}},
        {"during the credits", 3, false, {"init3", "draw3@0", "teardown3"}},
        {"in the frame row 0 ended", 0, true, {"init0", "draw0@0", "draw0@7000", "teardown0"}},
    };
    for (const StopCase& c : cases) {
        restartRecording();
        for (int row = 0; row < c.rowsToFinish; ++row) {
            frameAt(0);
            frameAt(partTable[row].durationMs);
        }
        int result;
        if (c.escapeInEndingFrame) {
            frameAt(0);
            offscreenSetEscape(1);
            result = frameAt(7000);
        } else {
            offscreenSetEscape(1);
            result = frameAt(0);
        }
        EXPECT_EQ(result, 1) << c.name;
        ASSERT_GE(events.size(), c.tail.size()) << c.name;
        EXPECT_EQ(std::vector<std::string>(events.end() - c.tail.size(), events.end()), c.tail)
            << c.name;
        EXPECT_EQ(std::count(events.begin(), events.end(), "teardown3"),
                  c.escapeInEndingFrame ? 0 : 1)
            << c.name;
    }
}

TEST_F(FrameStepTest, LastPartEndingNeedsNoEscapeAndTearsDownOnce) {
    for (int row = 0; row < 3; ++row) {
        frameAt(0);
        frameAt(partTable[row].durationMs);
    }
    frameAt(0);
    offscreenSetEscape(0);
    EXPECT_EQ(frameAt(67000), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "teardown3"), 1);
    EXPECT_EQ(events.back(), "teardown3");
}

TEST_F(FrameStepTest, LongGapBetweenFramesEndsThePartInTheFirstFrameAfterIt) {
    frameAt(0);
    frameAt(4000);
    EXPECT_EQ(frameAt(9500), 0);  // a message burst held frames back 5.5 s
    EXPECT_EQ(events.back(), "teardown0");
    EXPECT_EQ(currentPart, 1);
    frameAt(9600);  // the next frame starts row 1 at once
    EXPECT_EQ(events.back(), "draw1@0");
}

TEST_F(FrameStepTest, PartClockSurvivesTheWrapOfThe32BitClock) {
    offscreenSetClock(0xFFFFFF00u);
    frameStep();  // row 0 starts 256 ms before the wrap
    offscreenSetClock(0x00000F00u);
    frameStep();
    EXPECT_EQ(events.back(), "draw0@4096");
}

}  // namespace
