// The Windows host's music as heard, from waveOutGetPosition's readings as Wine and Windows
// give them, and the show's clock that follows it.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/shared/audio_clock.h"
#include "platform/win32/played_position.h"

namespace {

constexpr uint32_t rate = 44100;
// 4410 frames is 100 ms at 44100 Hz, the size of the whole buffer Wine counts at once in the tests
// below.
constexpr uint32_t bufferFrames = 4410;  // 100 ms, as the host hands them over
// The most the clock may run past a position's date before the next position arrives.
constexpr uint32_t leadMs = 25;
// After 400 ms without a new position the clock goes by the wall clock instead.
constexpr uint32_t stallMs = 400;
constexpr uint64_t startMs = 10000;

// Rounded down: frames(10) is 441 and frames(1000) is 44100.
uint64_t frames(uint64_t ms) { return ms * rate / 1000; }

}  // namespace

TEST(PlayedPosition, NothingIsHeardBeforeThePositionMoves) {
    PlayedPosition played = makePlayedPosition(rate, bufferFrames, startMs);
    // A reading of 0, even 30 ms in, is no movement, so the progress below has taken no frames and
    // has no time it was last alive.
    notePlayedPosition(&played, 0, startMs + 30);
    const MusicProgress progress = playedProgress(played, 1, leadMs);
    EXPECT_EQ(progress.framesTaken, 0u);
    EXPECT_EQ(progress.aliveAtMs, 0u);
    EXPECT_EQ(progress.ended, 0);
}

TEST(PlayedPosition, ABufferCountedAtOnceIsLeftOut) {
    // Wine: a whole buffer at once, a millisecond after the start, then 10 ms steps.
    PlayedPosition played = makePlayedPosition(rate, bufferFrames, startMs);
    // 1 ms of time is only 44 frames, so 4410 frames at once is far ahead of what could have
    // played, and it is kept as the head.
    notePlayedPosition(&played, bufferFrames, startMs + 1);
    EXPECT_EQ(played.headFrames, bufferFrames);
    EXPECT_EQ(played.position, 0u) << "nothing of it has been heard yet";
    // Later readings lose the head: 4410 + 441 gives a position of 441, dated at this reading.
    notePlayedPosition(&played, bufferFrames + frames(10), startMs + 11);
    EXPECT_EQ(played.position, frames(10));
    EXPECT_EQ(played.movedAtMs, startMs + 11);
    notePlayedPosition(&played, bufferFrames + frames(500), startMs + 501);
    EXPECT_EQ(played.position, frames(500)) << "the head stays left out";
}

TEST(PlayedPosition, APositionThatFollowsTheTimeKeepsEveryFrame) {
    // Windows: nothing for the output's latency, then the frames played.
    PlayedPosition played = makePlayedPosition(rate, bufferFrames, startMs);
    // A zero reading sets no head, so the first real movement is still to come.
    notePlayedPosition(&played, 0, startMs + 20);
    // 441 frames at 40 ms is behind the 1764 frames of time passed, so none of it is taken as
    // head.
    notePlayedPosition(&played, frames(10), startMs + 40);
    EXPECT_EQ(played.headFrames, 0u);
    EXPECT_EQ(played.position, frames(10));
    // A late first reading that has caught up with the time is no head either.
    PlayedPosition late = makePlayedPosition(rate, bufferFrames, startMs);
    // 13230 frames read 320 ms in is below the 14112 frames of time, so all of them are kept.
    notePlayedPosition(&late, frames(300), startMs + 320);
    EXPECT_EQ(late.headFrames, 0u);
    EXPECT_EQ(late.position, frames(300));
}

TEST(PlayedPosition, EachPositionIsDatedWhenFirstSeen) {
    PlayedPosition played = makePlayedPosition(rate, bufferFrames, startMs);
    notePlayedPosition(&played, frames(10), startMs + 30);
    notePlayedPosition(&played, frames(10), startMs + 35);
    EXPECT_EQ(played.movedAtMs, startMs + 30) << "a reading of the same position dates nothing";
    // A smaller reading is dropped, and the position keeps its date as well.
    notePlayedPosition(&played, frames(5), startMs + 36);
    EXPECT_EQ(played.position, frames(10)) << "never backwards";
}

TEST(PlayedPosition, TheClockRunsOnFromAPositionByTheLeadAtMost) {
    PlayedPosition played = makePlayedPosition(rate, bufferFrames, startMs);
    // The position is seen 40 ms after it could have been reached, and it is dated when seen, not
    // when played.
    notePlayedPosition(&played, frames(1000), startMs + 1040);
    const MusicProgress progress = playedProgress(played, 1, leadMs);
    AudioClock clock = makeAudioClock(rate, stallMs, startMs);
    audioClockStartMusic(&clock, startMs);
    // At that date the clock gives the position's own 1000 ms; 10 ms later it has added those 10
    // ms.
    EXPECT_EQ(audioClockRead(&clock, progress, startMs + 1040), startMs + 1000);
    EXPECT_EQ(audioClockRead(&clock, progress, startMs + 1050), startMs + 1010);
    // The lead is a whole number of frames, a little under 25 ms.
    EXPECT_NEAR(static_cast<double>(audioClockRead(&clock, progress, startMs + 1100)),
                static_cast<double>(startMs + 1000 + leadMs), 1.0)
        << "waits for the next position";
}

TEST(PlayedPosition, TheClockFollowsWinesStepsAndHoldsAtTheStart) {
    PlayedPosition played = makePlayedPosition(rate, bufferFrames, startMs);
    // Made before the music starts, the clock reads the wall clock until then; before is its
    // reading as the music starts.
    AudioClock clock = makeAudioClock(rate, stallMs, startMs - 500);
    const uint64_t before = audioClockRead(&clock, playedProgress(played, 0, leadMs), startMs);
    audioClockStartMusic(&clock, startMs);
    // Wine's head arrives; once it is left out the position is still 0, so the clock does not
    // move.
    notePlayedPosition(&played, bufferFrames, startMs + 1);
    EXPECT_EQ(audioClockRead(&clock, playedProgress(played, 1, leadMs), startMs + 8), before)
        << "the music's first frame has not been heard yet";
    uint64_t last = before;
    for (uint64_t ms = 10; ms <= 2000; ms += 10) {
        // Wine steps every 10 ms, each step seen 1 ms after its time and read 3 ms later, well
        // within the lead.
        notePlayedPosition(&played, bufferFrames + frames(ms), startMs + 1 + ms);
        const uint64_t reading =
            audioClockRead(&clock, playedProgress(played, 1, leadMs), startMs + 4 + ms);
        EXPECT_GE(reading, last);
        // At 500 ms of music the clock reads before + 503: the position's 500 ms plus the 3 ms
        // since it was seen, with no gap from the reading taken before the music.
        EXPECT_EQ(reading, before + ms + 3) << "at " << ms << " ms of music";
        last = reading;
    }
}

TEST(PlayedPosition, APositionThatStopsMovingGivesTheWallClockBack) {
    PlayedPosition played = makePlayedPosition(rate, bufferFrames, startMs);
    AudioClock clock = makeAudioClock(rate, stallMs, startMs);
    audioClockStartMusic(&clock, startMs);
    notePlayedPosition(&played, frames(1000), startMs + 1000);
    EXPECT_EQ(audioClockRead(&clock, playedProgress(played, 1, leadMs), startMs + 1000),
              startMs + 1000);
    // The output freezes: the clock runs on from its last reading once the stall has lasted.
    const uint64_t frozen = startMs + 1000 + stallMs + 100;
    // Now 500 ms after the last position, the clock gives its previous reading, adding neither the
    // lead nor the frozen time, and from here it counts wall-clock milliseconds.
    const uint64_t reading = audioClockRead(&clock, playedProgress(played, 1, leadMs), frozen);
    EXPECT_EQ(reading, startMs + 1000) << "no jump";
    EXPECT_EQ(audioClockRead(&clock, playedProgress(played, 1, leadMs), frozen + 500),
              reading + 500);
}

TEST(PlayedPosition, TheEndedMusicGivesTheWallClockBack) {
    PlayedPosition played = makePlayedPosition(rate, bufferFrames, startMs);
    AudioClock clock = makeAudioClock(rate, stallMs, startMs);
    audioClockStartMusic(&clock, startMs);
    notePlayedPosition(&played, frames(5000), startMs + 5000);
    const uint64_t heard =
        audioClockRead(&clock, playedProgress(played, 1, leadMs), startMs + 5000);
    // Ending the music with playing 0 holds the clock at its last reading, then lets it run with
    // the wall: 5300 - 5100 gives heard + 200.
    EXPECT_EQ(audioClockRead(&clock, playedProgress(played, 0, leadMs), startMs + 5100), heard)
        << "no jump";
    EXPECT_EQ(audioClockRead(&clock, playedProgress(played, 0, leadMs), startMs + 5300),
              heard + 200);
}
