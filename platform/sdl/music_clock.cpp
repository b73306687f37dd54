// The desktop host's clock over SDL2_mixer. The mixer's post-mix hook runs on the audio thread
// each time the output takes a buffer; it counts the frames there, and the show's thread turns
// the music's count into milliseconds heard when it reads the clock.
#include "platform/sdl/music_clock.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/audio_clock.h"
#include "platform/sdl/pulse_latency.h"

namespace {

// An output that takes no buffer for this many buffers' time has stopped (its sound server is
// gone or frozen): the show goes on by the wall clock rather than freeze with it.
constexpr uint32_t stallBuffers = 4;
// The latency in use is the median of the server's latest answers, which swing with where
// the server is in its cycle.
constexpr int latencyAnswers = 5;

enum MusicState { musicNone, musicStarting, musicPlaying, musicEnded };

struct MusicCounter {
    std::mutex lock;  // between the audio thread, the sound server's thread and the show's
    uint32_t frameBytes;
    uint64_t framesTaken;  // every frame since the output opened
    uint32_t lastFrames;
    uint64_t takenAtMs;
    MusicState music;
    uint64_t musicFirstFrame;
    int latencyKnown;
    uint32_t latencyMs;
    uint32_t answers[latencyAnswers];
    int answerCount;
};

MusicCounter counter;
AudioClock clock;
int clockMade;

uint64_t wallMs() { return SDL_GetTicks64(); }

AudioClock* theClock() {
    if (!clockMade) {
        clock = makeAudioClock(MIX_DEFAULT_FREQUENCY, 0, wallMs());
        clockMade = 1;
    }
    return &clock;
}

// Runs on the audio thread, with the output locked, after each buffer has been mixed.
void SDLCALL countTakenFrames(void*, Uint8*, int bytes) {
    const int playing = Mix_PlayingMusic();
    const uint64_t now = wallMs();
    std::lock_guard<std::mutex> guard(counter.lock);
    if (counter.music == musicStarting && playing) {
        counter.music = musicPlaying;
        counter.musicFirstFrame = counter.framesTaken;
    } else if (counter.music == musicPlaying && !playing) {
        counter.music = musicEnded;
    }
    counter.lastFrames = static_cast<uint32_t>(bytes) / counter.frameBytes;
    counter.framesTaken += counter.lastFrames;
    counter.takenAtMs = now;
}

// Runs on the sound server's client thread. SDL writes a mixed buffer to the server as the
// server asks for more, that is as fast as it plays what it holds: the server's queue stays at
// its latency, and a buffer's first frame is heard that long after it was mixed.
void noteServerLatency(uint64_t latencyUs) {
    std::lock_guard<std::mutex> guard(counter.lock);
    std::copy_backward(counter.answers, counter.answers + latencyAnswers - 1,
                       counter.answers + latencyAnswers);
    counter.answers[0] = static_cast<uint32_t>(latencyUs / 1000);
    counter.answerCount = std::min(counter.answerCount + 1, latencyAnswers);
    uint32_t sorted[latencyAnswers];
    std::copy(counter.answers, counter.answers + counter.answerCount, sorted);
    std::nth_element(sorted, sorted + counter.answerCount / 2, sorted + counter.answerCount);
    counter.latencyMs = sorted[counter.answerCount / 2];
    counter.latencyKnown = 1;
}

MusicProgress musicProgress() {
    std::lock_guard<std::mutex> guard(counter.lock);
    MusicProgress progress{};
    progress.ended = counter.music == musicEnded || counter.music == musicNone;
    progress.aliveAtMs = counter.takenAtMs;
    progress.latencyMs = counter.latencyMs;
    // Until the music's first buffer is taken, and its latency known, nothing of it is heard.
    if (counter.music == musicStarting || !counter.latencyKnown) return progress;
    progress.framesTaken = counter.framesTaken - counter.musicFirstFrame;
    progress.lastFrames = static_cast<uint32_t>(std::min<uint64_t>(counter.lastFrames,
                                                                   progress.framesTaken));
    progress.takenAtMs = counter.takenAtMs;
    return progress;
}

}  // namespace

void musicClockAttach(uint32_t rate, uint32_t frameBytes, uint32_t bufferFrames) {
    AudioClock* c = theClock();
    const uint32_t bufferMs = bufferFrames * 1000 / rate;
    c->rate = rate;
    c->stallMs = stallBuffers * bufferMs;
    const char* driver = SDL_GetCurrentAudioDriver();
    const int serverKnowsLatency = driver && std::strcmp(driver, "pulseaudio") == 0;
    {
        std::lock_guard<std::mutex> guard(counter.lock);
        counter.frameBytes = frameBytes;
        counter.framesTaken = 0;
        counter.lastFrames = 0;
        counter.music = musicNone;
        counter.answerCount = 0;
        // Other outputs say nothing of their latency: a buffer mixed is taken to wait behind
        // one more.
        counter.latencyKnown = !serverKnowsLatency;
        counter.latencyMs = bufferMs;
    }
    Mix_SetPostMix(countTakenFrames, nullptr);
    if (serverKnowsLatency) pulseLatencyStart(noteServerLatency);
}

void musicClockDetach() {
    pulseLatencyStop();
    Mix_SetPostMix(nullptr, nullptr);
    musicClockStopMusic();
}

void musicClockStartMusic() {
    {
        std::lock_guard<std::mutex> guard(counter.lock);
        counter.music = musicStarting;
    }
    audioClockStartMusic(theClock(), wallMs());
}

void musicClockStopMusic() {
    std::lock_guard<std::mutex> guard(counter.lock);
    counter.music = musicEnded;
}

uint32_t musicClockMilliseconds() {
    const MusicProgress progress = musicProgress();
    return static_cast<uint32_t>(audioClockRead(theClock(), progress, wallMs()));
}
