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
uint32_t clockStepDuringInit = 0;  // a part that takes this long to load
constexpr float noFade = -7;       // the alpha each recording draw leaves behind

template <int row>
void recordInit() {
    events.push_back("init" + std::to_string(row));
    offscreenAdvanceClock(clockStepDuringInit);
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
        clockStepDuringInit = 0;
        restartShow(showStart);
    }

    // One frame at the given time of the current part, in a show that began at showStart.
    int frameAt(uint32_t partMs) {
        offscreenSetClock(showStart + partStartShowMs(currentPart) + partMs);
        return frameStep();
    }

    static constexpr uint32_t showStart = 1000;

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
        ASSERT_EQ(frameAt(0), 0);  // starts row 0, the show's clock at 1000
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
    // The four rows last 7, 58, 35 and 67 seconds, one after another on the show's clock: the
    // frame after the one that ended a row is already a second into the next.
    const std::vector<std::string> expectedEnds = {"draw0@7000", "teardown0", "init1",
                                                   "draw1@1000"};
    const auto ending = std::search(events.begin(), events.end(), expectedEnds.begin(),
                                    expectedEnds.end());
    EXPECT_NE(ending, events.end());
    EXPECT_EQ(events.back(), "teardown3");
    EXPECT_EQ(std::count(events.begin(), events.end(), "teardown3"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "init1"), 1);
    EXPECT_EQ(currentPart, partCount);
    EXPECT_EQ(frames, 7 + 58 + 35 + 67);
}

TEST_F(FrameStepTest, EachRowStartsOnTheShowsScheduleWhateverItsFirstFrameCost) {
    // Every row's last frame comes 30 ms after its end and every init takes 40 ms: none of it
    // is carried into the rows after, whose first frames draw 70 ms into them.
    clockStepDuringInit = 40;
    frameAt(0);
    EXPECT_EQ(showStartMs, showStart + 40) << "the show's time begins once row 0 has loaded";
    for (int row = 0; row < partCount; ++row) {
        SCOPED_TRACE(row);
        const uint32_t rowStart = showStartMs + partStartShowMs(row);
        if (row > 0) {
            offscreenSetClock(rowStart + 30);
            frameStep();
            EXPECT_EQ(events.back(), "draw" + std::to_string(row) + "@70");
        }
        offscreenSetClock(rowStart + partLengthMs[row] - 1);
        frameStep();
        EXPECT_EQ(currentPart, row) << "a row plays its whole length";
        offscreenSetClock(rowStart + partLengthMs[row] + 30);
        EXPECT_EQ(frameStep(), row == partCount - 1);
        EXPECT_EQ(events.back(), "teardown" + std::to_string(row));
    }
    EXPECT_EQ(std::count(events.begin(), events.end(), "teardown3"), 1);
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
    frameAt(2600);  // the next frame starts row 1, 2.6 s into it as the show's clock says
    EXPECT_EQ(events.back(), "draw1@2600");
}

TEST_F(FrameStepTest, PartClockSurvivesTheWrapOfThe32BitClock) {
    offscreenSetClock(0xFFFFFF00u);
    frameStep();  // row 0 starts 256 ms before the wrap
    offscreenSetClock(0x00000F00u);
    frameStep();
    EXPECT_EQ(events.back(), "draw0@4096");
}

}  // namespace
