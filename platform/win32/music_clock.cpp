// The Windows host's clock: waveOutGetPosition read by the show's thread whenever it reads the
// clock and by the feeder thread every few milliseconds, under one lock, turned into the music
// as heard (played_position.h) and then into the show's milliseconds (audio_clock.h).
#include "platform/win32/music_clock.h"

#include <mutex>

#include "platform/shared/audio_clock.h"
#include "platform/win32/played_position.h"

namespace {

// A position that has not moved for this long: the output has stopped (its device is gone or
// frozen), and the show goes on by the wall clock rather than freeze with it.
constexpr uint32_t stallMs = 400;
// How far the clock may run past the latest position before it waits for the next one: two
// of Wine's steps and a half.
constexpr uint32_t leadMs = 25;

enum MusicState { musicNone, musicPlaying, musicEnded };

struct WaveOutClock {
    std::mutex lock;
    HWAVEOUT device;
    uint32_t rate;
    uint32_t bufferFrames;
    MusicState music;
    PlayedPosition played;
    uint32_t lastRaw;  // timeGetTime's last reading, and the wraps seen
    uint64_t wraps;
    int clockMade;
    AudioClock clock;
};

WaveOutClock wc;

// timeGetTime, unsigned 32-bit milliseconds, widened so that a wrap does not step back.
uint64_t wallMs() {
    const uint32_t raw = timeGetTime();
    if (raw < wc.lastRaw) ++wc.wraps;
    wc.lastRaw = raw;
    return wc.wraps << 32 | raw;
}

AudioClock* theClock(uint64_t nowMs) {
    if (!wc.clockMade) {
        wc.clock = makeAudioClock(44100, stallMs, nowMs);
        wc.clockMade = 1;
    }
    return &wc.clock;
}

// Reads the position while the music plays. Lock held.
void readPosition(uint64_t nowMs) {
    if (wc.music != musicPlaying || !wc.device) return;
    MMTIME time{};
    time.wType = TIME_SAMPLES;
    if (waveOutGetPosition(wc.device, &time, sizeof time) != MMSYSERR_NOERROR) return;
    if (time.wType == TIME_SAMPLES) {
        notePlayedPosition(&wc.played, time.u.sample, nowMs);
    } else if (time.wType == TIME_BYTES) {
        notePlayedPosition(&wc.played, time.u.cb / 4, nowMs);  // 16-bit stereo
    }
}

}  // namespace

void musicClockAttach(HWAVEOUT device, uint32_t rate, uint32_t bufferFrames) {
    std::lock_guard<std::mutex> guard(wc.lock);
    theClock(wallMs())->rate = rate;
    wc.device = device;
    wc.rate = rate;
    wc.bufferFrames = bufferFrames;
    wc.music = musicNone;
}

void musicClockDetach() {
    std::lock_guard<std::mutex> guard(wc.lock);
    wc.music = musicNone;
    wc.device = nullptr;
}

void musicClockStartMusic() {
    std::lock_guard<std::mutex> guard(wc.lock);
    const uint64_t now = wallMs();
    wc.music = musicPlaying;
    wc.played = makePlayedPosition(wc.rate, wc.bufferFrames, now);
    audioClockStartMusic(theClock(now), now);
}

void musicClockEndMusic() {
    std::lock_guard<std::mutex> guard(wc.lock);
    if (wc.music == musicPlaying) wc.music = musicEnded;
}

void musicClockPoll() {
    std::lock_guard<std::mutex> guard(wc.lock);
    readPosition(wallMs());
}

uint32_t musicClockMilliseconds() {
    std::lock_guard<std::mutex> guard(wc.lock);
    const uint64_t now = wallMs();
    readPosition(now);
    const MusicProgress progress = playedProgress(wc.played, wc.music == musicPlaying, leadMs);
    return static_cast<uint32_t>(audioClockRead(theClock(now), progress, now));
}
