// The clock that follows the music as heard, fed with the hand-overs an output would report.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/shared/audio_clock.h"

namespace {

constexpr uint32_t rate = 48000;
constexpr uint32_t bufferFrames = 4800;  // 100 ms
constexpr uint32_t latencyMs = 100;
constexpr uint32_t stallMs = 400;
constexpr uint64_t startMs = 5000;

// An output that takes buffers of music at the wall-clock times it is told.
struct FakeOutput {
    MusicProgress progress{};
    uint32_t latency = latencyMs;  // as the output reports it from now on

    void take(uint64_t atMs, uint32_t frames = bufferFrames) {
        progress.lastFrames = frames;
        progress.framesTaken += frames;
        progress.takenAtMs = atMs;
        progress.aliveAtMs = atMs;
        progress.latencyMs = latency;
    }
    // Silence taken before the music's first frame.
    void takeSilence(uint64_t atMs) { progress.aliveAtMs = atMs; }
};

class AudioClockTest : public ::testing::Test {
protected:
    AudioClock clock = makeAudioClock(rate, stallMs, 1000);
    FakeOutput output;

    uint64_t read(uint64_t nowMs) { return audioClockRead(&clock, output.progress, nowMs); }
};

TEST_F(AudioClockTest, RunsOnTheWallClockBeforeTheMusic) {
    for (uint64_t now : {1000u, 1001u, 1500u, 4999u}) EXPECT_EQ(read(now), now);
}

TEST_F(AudioClockTest, FollowsTheMusicAsHeardFromTheReadingAtItsStart) {
    EXPECT_EQ(read(startMs), startMs);
    audioClockStartMusic(&clock, startMs);
    // The first buffer is taken 30 ms after the start and heard 100 ms later; until then the
    // clock holds where it was when the music started.
    EXPECT_EQ(read(startMs + 20), startMs);
    output.take(startMs + 30);
    EXPECT_EQ(read(startMs + 30), startMs);
    EXPECT_EQ(read(startMs + 129), startMs);
    // From then on it reads the start plus the music heard; between hand-overs it moves with
    // the wall clock.
    output.take(startMs + 130);
    EXPECT_EQ(read(startMs + 130), startMs);
    EXPECT_EQ(read(startMs + 170), startMs + 40);
    output.take(startMs + 230);
    EXPECT_EQ(read(startMs + 230), startMs + 100);
    EXPECT_EQ(read(startMs + 305), startMs + 175);
}

TEST_F(AudioClockTest, NeverMovesPastTheFramesHandedOver) {
    audioClockStartMusic(&clock, startMs);
    output.take(startMs);
    output.take(startMs + 100);
    output.take(startMs + 200);  // music 200..300 ms, heard from +300 to +400
    EXPECT_EQ(read(startMs + 300), startMs + 200);
    EXPECT_EQ(read(startMs + 350), startMs + 250);
    // The next buffer is late and the output has run dry; within the stall limit the clock
    // waits for it, and then for its latency.
    EXPECT_EQ(read(startMs + 400), startMs + 300);
    EXPECT_EQ(read(startMs + 550), startMs + 300);
    output.take(startMs + 560);
    EXPECT_EQ(read(startMs + 600), startMs + 300);
    EXPECT_EQ(read(startMs + 700), startMs + 340);
}

TEST_F(AudioClockTest, NeverStepsBackwards) {
    // Hand-overs that come early, late, in bursts and of other sizes.
    struct HandOver {
        uint64_t atMs;
        uint32_t frames;
    };
    const std::vector<HandOver> handOvers = {
        {0, 4800}, {40, 4800}, {95, 4800}, {300, 4800}, {301, 4800}, {302, 4800},
        {390, 2400}, {400, 9600}, {650, 4800}, {655, 4800}, {760, 4800}, {800, 480},
    };
    audioClockStartMusic(&clock, startMs);
    uint64_t previous = read(startMs);
    size_t next = 0;
    for (uint64_t now = startMs; now < startMs + 1200; now += 3) {
        while (next < handOvers.size() && startMs + handOvers[next].atMs <= now) {
            output.take(startMs + handOvers[next].atMs, handOvers[next].frames);
            ++next;
        }
        const uint64_t reading = read(now);
        EXPECT_GE(reading, previous) << "at " << now - startMs << " ms";
        previous = reading;
    }
}

// The sound server's figure replaces the estimate, or a new answer the last one, while the
// music plays: a shorter latency steps the picture forward, a longer one holds it until the
// music has caught up; it never steps back.
TEST_F(AudioClockTest, ANewLatencyStepsTheClockForwardOrHoldsItNeverBack) {
    struct Change {
        uint32_t fromMs, toMs;
    };
    for (const Change change : {Change{186, 100}, Change{100, 186}, Change{0, 113}}) {
        SCOPED_TRACE(testing::Message() << change.fromMs << " ms, then " << change.toMs << " ms");
        clock = makeAudioClock(rate, stallMs, 1000);
        output = FakeOutput{};
        output.latency = change.fromMs;
        audioClockStartMusic(&clock, startMs);
        for (uint64_t at = 0; at <= 1000; at += 100) output.take(startMs + at);
        // 1100 ms handed over; at +1050 the music heard is 1050 ms less the latency.
        EXPECT_EQ(read(startMs + 1050), startMs + 1050 - change.fromMs);
        output.latency = output.progress.latencyMs = change.toMs;
        const uint64_t stepped = startMs + 1050 - std::min(change.fromMs, change.toMs);
        EXPECT_EQ(read(startMs + 1050), stepped);
        output.take(startMs + 1100);
        EXPECT_EQ(read(startMs + 1100), std::max(stepped, startMs + 1100 - change.toMs));
        for (uint64_t at = 1200; at <= 1300; at += 100) output.take(startMs + at);
        EXPECT_EQ(read(startMs + 1400), startMs + 1400 - change.toMs);
    }
}

TEST_F(AudioClockTest, AnOutputThatStopsTakingFramesGivesTheClockBackToTheWall) {
    audioClockStartMusic(&clock, startMs);
    for (uint64_t at = 0; at <= 1000; at += 100) output.take(startMs + at);
    // 1100 ms of music handed over, all of it heard by +1200.
    EXPECT_EQ(read(startMs + 1100), startMs + 1000);
    EXPECT_EQ(read(startMs + 1500), startMs + 1100);
    // Past the latency and the stall limit the clock moves on with the wall clock from where
    // it stood.
    EXPECT_EQ(read(startMs + 1501), startMs + 1100);
    EXPECT_EQ(read(startMs + 1511), startMs + 1110);
    EXPECT_EQ(read(startMs + 5511), startMs + 5110);
}

TEST_F(AudioClockTest, AnOutputThatNeverTakesFramesHoldsTheClockOnlyUntilTheStallLimit) {
    audioClockStartMusic(&clock, startMs);
    EXPECT_EQ(read(startMs + stallMs), startMs);
    EXPECT_EQ(read(startMs + stallMs + 1), startMs);
    EXPECT_EQ(read(startMs + stallMs + 101), startMs + 100);
}

// A sink that had rendered 1.6 s of silence ahead: it takes the music's first buffer at once
// and the next only when it has played what it rendered. The clock holds at the start till
// then, on the music rather than the wall clock, and follows the music from there.
TEST_F(AudioClockTest, AFirstBufferTakenAtOnceIsNotHeardBeforeTheOutputAsksForMore) {
    clock.startupMs = 2000;
    audioClockStartMusic(&clock, startMs);
    output.take(startMs + 10);
    for (uint64_t at : {100u, 500u, 1000u, 1599u}) EXPECT_EQ(read(startMs + at), startMs);
    output.take(startMs + 1600);
    EXPECT_EQ(read(startMs + 1600), startMs);
    EXPECT_EQ(read(startMs + 1650), startMs + 50);
    output.take(startMs + 1700);
    EXPECT_EQ(read(startMs + 1750), startMs + 150);
}

// An output that never asks for more after the first buffer is not waited on for ever: past
// the start-up allowance as well as the latency and the stall limit, the wall clock.
TEST_F(AudioClockTest, AnOutputThatTakesOnlyTheFirstBufferStallsAfterTheStartUpAllowance) {
    clock.startupMs = 2000;
    audioClockStartMusic(&clock, startMs);
    output.take(startMs);
    const uint64_t limit = startMs + stallMs + latencyMs + 2000;
    EXPECT_EQ(read(limit), startMs);
    EXPECT_EQ(read(limit + 1), startMs);
    EXPECT_EQ(read(limit + 101), startMs + 100);
}

TEST_F(AudioClockTest, SilenceQueuedBeforeTheMusicHoldsTheClockAsLongAsItLasts) {
    audioClockStartMusic(&clock, startMs);
    for (uint64_t at = 0; at < 1500; at += 100) {
        output.takeSilence(startMs + at);
        EXPECT_EQ(read(startMs + at + 50), startMs) << "at +" << at + 50;
    }
    output.take(startMs + 1500);
    EXPECT_EQ(read(startMs + 1550), startMs);
    output.take(startMs + 1600);
    EXPECT_EQ(read(startMs + 1650), startMs + 50);
    EXPECT_EQ(read(startMs + 1750), startMs + 150);
}

TEST_F(AudioClockTest, AfterAStallTheClockWaitsForTheMusicToCatchUp) {
    audioClockStartMusic(&clock, startMs);
    for (uint64_t at = 0; at <= 300; at += 100) output.take(startMs + at);
    // All 400 ms heard by +500; held there until latency and stall limit have passed at +800,
    // then the wall clock.
    EXPECT_EQ(read(startMs + 500), startMs + 400);
    EXPECT_EQ(read(startMs + 800), startMs + 400);
    EXPECT_EQ(read(startMs + 801), startMs + 400);
    EXPECT_EQ(read(startMs + 1000), startMs + 599);
    // The output takes frames again from where it stopped: the music now stands 200 ms behind
    // the clock, which holds until the music has caught up and then follows it again.
    output.take(startMs + 1000);
    EXPECT_EQ(read(startMs + 1050), startMs + 599) << "stepped back or ran ahead of the music";
    output.take(startMs + 1100);
    output.take(startMs + 1200);
    EXPECT_EQ(read(startMs + 1250), startMs + 599) << "music heard: 550 ms";
    output.take(startMs + 1300);
    EXPECT_EQ(read(startMs + 1350), startMs + 650);
    EXPECT_EQ(read(startMs + 1400), startMs + 700);
}

TEST_F(AudioClockTest, RunsOnTheWallClockFromWhereTheMusicLeftItWhenItEnds) {
    audioClockStartMusic(&clock, startMs);
    for (uint64_t at = 0; at <= 500; at += 100) output.take(startMs + at);
    EXPECT_EQ(read(startMs + 550), startMs + 450);
    output.progress.ended = 1;
    EXPECT_EQ(read(startMs + 560), startMs + 450);
    EXPECT_EQ(read(startMs + 660), startMs + 550);
    output.take(startMs + 700);  // silence taken after the end does not count
    EXPECT_EQ(read(startMs + 760), startMs + 650);
}

TEST_F(AudioClockTest, MusicThatFallsBehindTheWallClockHoldsThePictureBack) {
    // A busy machine: the output takes each 100 ms buffer 150 ms after the one before, so the
    // music is heard at two thirds of the wall clock's pace.
    audioClockStartMusic(&clock, startMs);
    for (uint64_t at = 0; at <= 3000; at += 150) output.take(startMs + at);
    // The buffer taken at +3000 is the 21st: 2000 ms of music before it, heard from +3100.
    EXPECT_EQ(read(startMs + 3100), startMs + 2000);
    EXPECT_EQ(read(startMs + 3150), startMs + 2050);
}

TEST_F(AudioClockTest, KeepsCountingPastTheThirtyTwoBitWrap) {
    const uint64_t nearWrap = (uint64_t{1} << 32) - 50;
    clock = makeAudioClock(rate, stallMs, nearWrap);
    audioClockStartMusic(&clock, nearWrap);
    for (uint64_t at = 0; at <= 300; at += 100) output.take(nearWrap + at);
    const uint64_t reading = read(nearWrap + 350);
    EXPECT_EQ(reading, nearWrap + 250);
    EXPECT_EQ(static_cast<uint32_t>(reading), 200u);
}

}  // namespace
