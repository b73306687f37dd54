// The desktop host's clock over SDL2_mixer. The mixer's post-mix hook runs on the audio thread
// each time the output takes a buffer; it counts the music's frames there, and the show's
// thread turns the count into milliseconds heard when it reads the clock.
#include "platform/music_clock.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <mutex>

#include "platform/audio_clock.h"

namespace {

// An output that takes no buffer for this many buffers' time has stopped (its sound server is
// gone or frozen): the show goes on by the wall clock rather than freeze with it.
constexpr uint32_t stallBuffers = 4;

struct MusicCounter {
    std::mutex lock;           // between the audio thread and the show's thread
    MusicProgress progress;    // under lock
    uint32_t frameBytes;
    uint32_t latencyMs;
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
    MusicProgress& progress = counter.progress;
    if (!playing) {
        // Before the music's first buffer the count waits; after its last the music has ended.
        if (progress.lastFrames) progress.ended = 1;
        return;
    }
    if (progress.ended) return;
    progress.lastFrames = static_cast<uint32_t>(bytes) / counter.frameBytes;
    progress.framesTaken += progress.lastFrames;
    progress.takenAtMs = now;
    progress.latencyMs = counter.latencyMs;
}

void endMusic() {
    std::lock_guard<std::mutex> guard(counter.lock);
    counter.progress.ended = 1;
}

}  // namespace

void musicClockAttach(uint32_t rate, uint32_t frameBytes, uint32_t bufferFrames) {
    AudioClock* c = theClock();
    const uint32_t bufferMs = bufferFrames * 1000 / rate;
    c->rate = rate;
    c->stallMs = stallBuffers * bufferMs;
    {
        std::lock_guard<std::mutex> guard(counter.lock);
        counter.frameBytes = frameBytes;
        // A buffer handed over waits behind the one the sound server holds.
        counter.latencyMs = bufferMs;
        counter.progress = MusicProgress{};
        counter.progress.ended = 1;
    }
    Mix_SetPostMix(countTakenFrames, nullptr);
}

void musicClockDetach() {
    Mix_SetPostMix(nullptr, nullptr);
    endMusic();
}

void musicClockStartMusic() {
    {
        std::lock_guard<std::mutex> guard(counter.lock);
        counter.progress = MusicProgress{};
    }
    audioClockStartMusic(theClock(), wallMs());
}

void musicClockStopMusic() { endMusic(); }

uint32_t musicClockMilliseconds() {
    MusicProgress progress;
    {
        std::lock_guard<std::mutex> guard(counter.lock);
        progress = counter.progress;
    }
    return static_cast<uint32_t>(audioClockRead(theClock(), progress, wallMs()));
}
