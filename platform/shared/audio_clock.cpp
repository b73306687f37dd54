// The music as heard is the music handed to the output, less its latency. Between hand-overs
// it moves on at the wall clock's rate, but never past the frames handed over: an output that
// runs dry holds the picture back rather than letting it run ahead of the sound.
#include "platform/shared/audio_clock.h"

#include <algorithm>

namespace {

void runOnWallClock(AudioClock* clock, uint64_t nowMs) {
    if (clock->onWallClock) return;
    clock->onWallClock = 1;
    clock->wallBase = clock->lastReading;  // from where the music left the clock: no jump
    clock->wallSinceMs = nowMs;
}

// The output has asked for no more than the music's first hand-over. An output fills its own
// buffer at once, and a sink that has rendered silence ahead (the host says how long it may
// be) plays that buffer only when it asks for the next: till then nothing is heard.
int onlyFirstHandOver(const MusicProgress& progress) {
    return progress.framesTaken <= progress.lastFrames;
}

// Milliseconds of music heard at nowMs; negative before the first frame is heard. The latest
// hand-over's first frame is heard latencyMs after it, and nothing is heard that has not been
// handed over.
int64_t heardMs(const AudioClock& clock, const MusicProgress& progress, uint64_t nowMs) {
    if (onlyFirstHandOver(progress)) return 0;
    const int64_t beforeMs = static_cast<int64_t>(
        (progress.framesTaken - progress.lastFrames) * 1000 / clock.rate);
    const int64_t takenMs = static_cast<int64_t>(progress.framesTaken * 1000 / clock.rate);
    const int64_t sinceTaken = std::max<int64_t>(static_cast<int64_t>(nowMs - progress.takenAtMs), 0);
    return std::min(beforeMs + sinceTaken - progress.latencyMs, takenMs);
}

// Stalled: nothing taken for longer than what was handed over last takes to be heard, and
// then the stall limit, and until the output has asked for more than the music's first
// hand-over, the start-up allowance. A sink that renders far ahead takes nothing for that
// long, alive.
int outputStalled(const AudioClock& clock, const MusicProgress& progress, uint64_t nowMs) {
    const uint64_t lastSign = std::max(progress.aliveAtMs, clock.startedAtMs);
    const uint64_t limit = clock.stallMs + progress.latencyMs +
                           (onlyFirstHandOver(progress) ? clock.startupMs : 0);
    return nowMs > lastSign && nowMs - lastSign > limit;
}

}  // namespace

AudioClock makeAudioClock(uint32_t rate, uint32_t stallMs, uint64_t nowMs) {
    AudioClock clock{};
    clock.rate = rate;
    clock.stallMs = stallMs;
    clock.onWallClock = 1;
    clock.wallBase = nowMs;
    clock.wallSinceMs = nowMs;
    clock.lastReading = nowMs;
    return clock;
}

void audioClockStartMusic(AudioClock* clock, uint64_t nowMs) {
    clock->originMs = audioClockRead(clock, MusicProgress{}, nowMs);
    clock->startedAtMs = nowMs;
    clock->following = 1;
    clock->onWallClock = 0;
}

uint64_t audioClockRead(AudioClock* clock, const MusicProgress& progress, uint64_t nowMs) {
    if (clock->following && progress.ended) clock->following = 0;
    uint64_t reading = clock->lastReading;
    if (clock->following && !outputStalled(*clock, progress, nowMs)) {
        // Back from a stall the clock waits until the music has caught up with it.
        clock->onWallClock = 0;
        reading = clock->originMs + std::max<int64_t>(heardMs(*clock, progress, nowMs), 0);
    } else {
        runOnWallClock(clock, nowMs);
        reading = clock->wallBase + (nowMs - clock->wallSinceMs);
    }
    clock->lastReading = std::max(clock->lastReading, reading);
    return clock->lastReading;
}
