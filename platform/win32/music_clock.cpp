// The Windows host's clock: waveOutGetPosition gives the samples played. It moves in steps (of
// 10 ms under Wine), so each new position is dated when it is first seen, and the clock moves
// on from it at the wall clock's rate until the next step, never more than a little past it.
// Read by the show's thread and polled by the feeder thread, under one lock.
#include "platform/win32/music_clock.h"

#include <mmsystem.h>

#include <algorithm>
#include <mutex>

#include "platform/audio_clock.h"

namespace {

// A position that has not moved for this long: the output has stopped (its device is gone or
// frozen), and the show goes on by the wall clock rather than freeze with it.
constexpr uint32_t stallMs = 400;
// How far the clock may run past the latest position before it waits for the next one.
constexpr uint32_t leadMs = 25;

enum MusicState { musicNone, musicPlaying, musicEnded };

struct PositionClock {
    std::mutex lock;
    HWAVEOUT device;
    uint32_t rate;
    MusicState music;
    uint64_t startedAtMs;   // wall clock when the output was started
    uint64_t position;      // samples played, as last read
    uint64_t movedAtMs;     // wall clock when that position was first seen; 0 before it moved
    uint32_t bufferFrames;  // the frames of one buffer handed to the output
    uint64_t headFrames;    // what the position counted at once, before any was played
    int headKnown;
    uint32_t lastRaw;       // timeGetTime's last reading, and the wraps seen
    uint64_t wraps;
    int clockMade;
    AudioClock clock;
};

PositionClock pc;

// timeGetTime, unsigned 32-bit milliseconds, widened so that a wrap does not step back.
uint64_t wallMs() {
    const uint32_t raw = timeGetTime();
    if (raw < pc.lastRaw) ++pc.wraps;
    pc.lastRaw = raw;
    return pc.wraps << 32 | raw;
}

AudioClock* theClock(uint64_t nowMs) {
    if (!pc.clockMade) {
        pc.clock = makeAudioClock(44100, stallMs, nowMs);
        pc.clockMade = 1;
    }
    return &pc.clock;
}

// Reads the position and dates a new one. Lock held.
void readPosition(uint64_t nowMs) {
    if (pc.music != musicPlaying || !pc.device) return;
    MMTIME time{};
    time.wType = TIME_SAMPLES;
    if (waveOutGetPosition(pc.device, &time, sizeof time) != MMSYSERR_NOERROR) return;
    uint64_t played = 0;
    if (time.wType == TIME_SAMPLES) {
        played = time.u.sample;
    } else if (time.wType == TIME_BYTES) {
        played = time.u.cb / 4;  // 16-bit stereo
    } else {
        return;
    }
    // The first position that moves tells whether the output counted a buffer as played when
    // it took it (Wine counts the first one so): a position half a buffer or more ahead of the
    // time since the start cannot have been heard, and one buffer is left out of it and of
    // every position after it.
    if (!pc.headKnown && played > 0) {
        const uint64_t elapsedFrames = (nowMs - pc.startedAtMs) * pc.rate / 1000;
        if (played >= elapsedFrames + pc.bufferFrames / 2) pc.headFrames = pc.bufferFrames;
        pc.headKnown = 1;
    }
    played = played > pc.headFrames ? played - pc.headFrames : 0;
    if (played > pc.position) {
        pc.position = played;
        pc.movedAtMs = nowMs;
    }
}

MusicProgress progress() {
    MusicProgress p{};
    p.ended = pc.music != musicPlaying;
    p.aliveAtMs = pc.movedAtMs;
    p.latencyMs = 0;  // the position is what has been played
    if (pc.position == 0) return p;
    const uint32_t lead = pc.rate * leadMs / 1000;
    p.framesTaken = pc.position + lead;
    p.lastFrames = lead;
    p.takenAtMs = pc.movedAtMs;
    return p;
}

}  // namespace

void musicClockAttach(HWAVEOUT device, uint32_t rate, uint32_t bufferFrames) {
    std::lock_guard<std::mutex> guard(pc.lock);
    AudioClock* clock = theClock(wallMs());
    clock->rate = rate;
    pc.device = device;
    pc.rate = rate;
    pc.bufferFrames = bufferFrames;
    pc.music = musicNone;
}

void musicClockDetach() {
    std::lock_guard<std::mutex> guard(pc.lock);
    pc.music = musicNone;
    pc.device = nullptr;
}

void musicClockStartMusic() {
    std::lock_guard<std::mutex> guard(pc.lock);
    const uint64_t now = wallMs();
    pc.music = musicPlaying;
    pc.startedAtMs = now;
    pc.position = 0;
    pc.movedAtMs = 0;
    pc.headFrames = 0;
    pc.headKnown = 0;
    audioClockStartMusic(theClock(now), now);
    readPosition(now);
}

void musicClockEndMusic() {
    std::lock_guard<std::mutex> guard(pc.lock);
    if (pc.music == musicPlaying) pc.music = musicEnded;
}

void musicClockPoll() {
    std::lock_guard<std::mutex> guard(pc.lock);
    readPosition(wallMs());
}

uint32_t musicClockMilliseconds() {
    std::lock_guard<std::mutex> guard(pc.lock);
    const uint64_t now = wallMs();
    readPosition(now);
    return static_cast<uint32_t>(audioClockRead(theClock(now), progress(), now));
}
