// The Windows host's music as heard, from the output clock's dated positions as WASAPI gives
// them, and the show's clock that follows it.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/shared/audio_clock.h"
#include "platform/win32/heard_position.h"

namespace {

constexpr uint32_t rate = 44100;
constexpr uint32_t leadMs = 25;
constexpr uint32_t stallMs = 400;
constexpr uint64_t startMs = 10000;

uint64_t frames(uint64_t ms) { return ms * rate / 1000; }

struct Listener {
    HeardPosition heard = makeHeardPosition(rate);
    AudioClock clock = makeAudioClock(rate, stallMs, startMs);
    Listener() { audioClockStartMusic(&clock, startMs); }
    uint64_t read(uint64_t nowMs, int playing = 1) {
        return audioClockRead(&clock, heardProgress(heard, playing, leadMs), nowMs);
    }
};

}  // namespace

TEST(HeardPosition, TheClocksUnitsBecomeMusicFrames) {
    // Windows gives bytes a second in shared mode, some drivers 10 MHz; 1.5 s either way.
    struct Case {
        uint64_t frequency;
        uint64_t position;
    };
    for (const Case& c : {Case{rate * 4, rate * 6}, Case{10000000, 15000000},
                          Case{rate, rate * 3 / 2}}) {
        HeardPosition heard = makeHeardPosition(rate);
        noteHeardPosition(&heard, c.position, c.frequency, startMs + 1500);
        EXPECT_EQ(heard.frames, frames(1500)) << "at " << c.frequency << " a second";
        EXPECT_EQ(heard.movedAtMs, startMs + 1500);
    }
}

TEST(HeardPosition, NothingIsHeardBeforeThePositionMoves) {
    Listener listener;
    noteHeardPosition(&listener.heard, 0, rate, startMs + 30);
    const MusicProgress progress = heardProgress(listener.heard, 1, leadMs);
    EXPECT_EQ(progress.framesTaken, 0u);
    EXPECT_EQ(progress.aliveAtMs, 0u);
    EXPECT_EQ(listener.read(startMs + 30), startMs) << "held at the music's first frame";
}

TEST(HeardPosition, AReadingOlderOrBehindTheLatestSaysNothing) {
    HeardPosition heard = makeHeardPosition(rate);
    noteHeardPosition(&heard, frames(100), rate, startMs + 100);
    noteHeardPosition(&heard, frames(100), rate, startMs + 104);
    EXPECT_EQ(heard.movedAtMs, startMs + 100) << "the same position dates nothing";
    noteHeardPosition(&heard, frames(90), rate, startMs + 105);
    noteHeardPosition(&heard, frames(120), rate, startMs + 95);
    EXPECT_EQ(heard.frames, frames(100)) << "never backwards";
    EXPECT_EQ(heard.movedAtMs, startMs + 100);
}

TEST(HeardPosition, TheClockRunsFromThePositionsTimeByTheLeadAtMost) {
    Listener listener;
    // Read 6 ms after the device was there: the clock counts those 6 ms.
    noteHeardPosition(&listener.heard, frames(1000), rate, startMs + 1000);
    EXPECT_EQ(listener.read(startMs + 1006), startMs + 1006);
    EXPECT_EQ(listener.read(startMs + 1020), startMs + 1020);
    // The lead is a whole number of frames, a little under 25 ms.
    EXPECT_NEAR(static_cast<double>(listener.read(startMs + 1100)),
                static_cast<double>(startMs + 1000 + leadMs), 1.0)
        << "waits for the next position";
}

TEST(HeardPosition, APositionThatStopsMovingGivesTheWallClockBack) {
    Listener listener;
    noteHeardPosition(&listener.heard, frames(1000), rate, startMs + 1000);
    EXPECT_EQ(listener.read(startMs + 1000), startMs + 1000);
    const uint64_t frozen = startMs + 1000 + stallMs + 100;
    const uint64_t reading = listener.read(frozen);
    EXPECT_EQ(reading, startMs + 1000) << "no jump";
    EXPECT_EQ(listener.read(frozen + 500), reading + 500);
}

TEST(HeardPosition, ANewOutputTakesTheMusicUpWhereItWasHandedOver) {
    Listener listener;
    noteHeardPosition(&listener.heard, frames(2000), rate, startMs + 2000);
    listener.read(startMs + 2000);
    // The output is lost with half a second handed to it and not heard; 600 ms later another
    // starts from 0 with the music after that half second.
    const uint64_t lostAtMs = startMs + 2000;
    EXPECT_EQ(listener.read(lostAtMs + 600), startMs + 2000) << "no jump";
    const uint64_t lostReading = listener.read(lostAtMs + 640);
    EXPECT_EQ(lostReading, startMs + 2040) << "on the wall clock meanwhile";
    continueHeardPosition(&listener.heard, frames(2500));
    EXPECT_EQ(listener.heard.frames, frames(2500));
    noteHeardPosition(&listener.heard, frames(50), rate, lostAtMs + 650);
    EXPECT_EQ(listener.heard.frames, frames(2550));
    const uint64_t resumed = listener.read(lostAtMs + 650);
    EXPECT_EQ(resumed, startMs + 2550) << "the clock follows the music again";
    EXPECT_GE(resumed, lostReading) << "and never steps back";
    // An output lost before it played anything: the music handed over counts once.
    continueHeardPosition(&listener.heard, frames(2550));
    EXPECT_EQ(listener.heard.frames, frames(2550));
}

TEST(HeardPosition, TheEndedMusicGivesTheWallClockBack) {
    Listener listener;
    noteHeardPosition(&listener.heard, frames(5000), rate, startMs + 5000);
    const uint64_t heard = listener.read(startMs + 5000);
    EXPECT_EQ(listener.read(startMs + 5100, 0), heard) << "no jump";
    EXPECT_EQ(listener.read(startMs + 5300, 0), heard + 200);
}
