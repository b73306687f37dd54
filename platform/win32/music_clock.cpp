// The Windows host's clock: the output's position read by the show's thread whenever it reads
// the clock and by the feeder thread every few milliseconds, under one lock, turned into the
// music as heard (heard_position.h) and then into the show's milliseconds (audio_clock.h).
// Every time is the performance counter's: timeGetTime steps by about 15.6 ms at Windows'
// default timer resolution, and the output dates its positions by the counter.
#include "platform/win32/music_clock.h"

#include <windows.h>

#include <mutex>

#include "platform/shared/audio_clock.h"
#include "platform/win32/heard_position.h"
#include "platform/win32/mp3_decoder.h"

namespace {

// A position that has not moved for this long: the output has stopped (its device is gone or
// frozen), and the show goes on by the wall clock rather than freeze with it.
constexpr uint32_t stallMs = 400;

enum MusicState { musicNone, musicPlaying, musicEnded };

struct OutputClock {
    std::mutex lock;
    AudioEndpoint* endpoint;  // null while there is no output
    uint32_t leadMs;
    MusicState music;
    HeardPosition heard;
    int clockMade;
    AudioClock clock;
};

OutputClock oc;

uint64_t counterFrequency() {
    static const uint64_t frequency = [] {
        LARGE_INTEGER value;
        QueryPerformanceFrequency(&value);
        return static_cast<uint64_t>(value.QuadPart);
    }();
    return frequency;
}

// The performance counter in milliseconds, without overflow for centuries of uptime.
uint64_t wallMs() {
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    const uint64_t ticks = static_cast<uint64_t>(counter.QuadPart);
    const uint64_t frequency = counterFrequency();
    return ticks / frequency * 1000 + ticks % frequency * 1000 / frequency;
}

AudioClock* theClock(uint64_t nowMs) {
    if (!oc.clockMade) {
        oc.clock = makeAudioClock(decodedRate, stallMs, nowMs);
        oc.clockMade = 1;
    }
    return &oc.clock;
}

// Reads the position while the music plays. Lock held.
void readPosition(uint64_t nowMs) {
    if (oc.music != musicPlaying || !oc.endpoint) return;
    uint64_t position = 0, atCounter = 0;
    if (!audioEndpointPosition(oc.endpoint, &position, &atCounter)) return;
    // The counter's time is given in 100 ns units; an output that leaves it out is read now.
    const uint64_t atMs = atCounter ? atCounter / 10000 : nowMs;
    noteHeardPosition(&oc.heard, position, oc.endpoint->frequency, atMs < nowMs ? atMs : nowMs);
}

void attach(AudioEndpoint* endpoint) {
    oc.endpoint = endpoint;
    // The clock may run past the latest position by two of the mixer's periods and a half, in
    // which it moves at least once, and then waits for the next.
    oc.leadMs = endpoint->periodMs * 5 / 2;
}

}  // namespace

void musicClockAttach(AudioEndpoint* endpoint) {
    std::lock_guard<std::mutex> guard(oc.lock);
    theClock(wallMs());
    attach(endpoint);
    oc.music = musicNone;
}

void musicClockDetach() {
    std::lock_guard<std::mutex> guard(oc.lock);
    oc.endpoint = nullptr;
}

void musicClockStartMusic() {
    std::lock_guard<std::mutex> guard(oc.lock);
    const uint64_t now = wallMs();
    oc.music = musicPlaying;
    oc.heard = makeHeardPosition(decodedRate);
    audioClockStartMusic(theClock(now), now);
}

void musicClockContinue(AudioEndpoint* endpoint, uint64_t givenFrames) {
    std::lock_guard<std::mutex> guard(oc.lock);
    attach(endpoint);
    continueHeardPosition(&oc.heard, givenFrames);
}

void musicClockEndMusic() {
    std::lock_guard<std::mutex> guard(oc.lock);
    if (oc.music == musicPlaying) oc.music = musicEnded;
}

void musicClockPoll() {
    std::lock_guard<std::mutex> guard(oc.lock);
    readPosition(wallMs());
}

uint32_t musicClockMilliseconds() {
    std::lock_guard<std::mutex> guard(oc.lock);
    const uint64_t now = wallMs();
    readPosition(now);
    const MusicProgress progress = heardProgress(oc.heard, oc.music == musicPlaying, oc.leadMs);
    return static_cast<uint32_t>(audioClockRead(theClock(now), progress, now));
}
