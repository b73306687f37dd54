// The desktop host's clock over SDL2_mixer. The mixer's post-mix hook runs on the audio thread
// each time the output takes a buffer; it counts the frames there, and the show's thread turns
// the music's count into milliseconds heard when it reads the clock.
#include "platform/sdl/music_clock.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/shared/audio_clock.h"
#include "platform/sdl/pulse_latency.h"

namespace {

// An output that takes no buffer for this many buffers' time has stopped (its sound server is
// gone or frozen): the show goes on by the wall clock rather than freeze with it.
constexpr uint32_t stallBuffers = 4;
// A PulseAudio sink may have rendered up to two seconds of silence ahead when the music starts:
// it takes the first buffer at once and asks for the next only when that has been played.
constexpr uint32_t sinkAheadMs = 2000;
// The latency in use is the median of the server's latest answers, which swing with where
// the server is in its cycle.
constexpr int latencyAnswers = 5;

enum MusicState { musicNone, musicStarting, musicPlaying, musicEnded };

// What the audio thread counts, on that thread alone: it never waits to hand it over.
struct Tally {
    uint32_t frameBytes;
    uint64_t framesTaken;  // every frame since the output opened
    uint32_t lastFrames;
    uint64_t takenAtMs;
    uint64_t framesBeforeMusic;  // frames taken up to the latest buffer without music
    int raiseMixer;  // the thread that mixes is still to be raised
};

struct MusicClock {
    std::mutex lock;  // between the audio thread, the sound server's thread and the show's
    uint64_t framesTaken;  // the tally as last handed over
    uint32_t lastFrames;
    uint64_t takenAtMs;
    MusicState music;
    uint64_t musicFirstFrame;
    uint32_t latencyMs;  // the server's figure once it answers, an estimate until then
    uint32_t answers[latencyAnswers];
    int answerCount;
    AudioClock clock;  // read and advanced on the show's thread only
    int clockMade;
};

Tally tally;
MusicClock host;

uint64_t wallMs() { return SDL_GetTicks64(); }

AudioClock* theClock() {
    if (!host.clockMade) {
        host.clock = makeAudioClock(MIX_DEFAULT_FREQUENCY, 0, wallMs());
        host.clockMade = 1;
    }
    return &host.clock;
}

// SDL raises the threads it mixes on (to its highest nice value, through rtkit on a desktop), but
// its PipeWire driver mixes, and decodes the music, on a thread of PipeWire's, left beside every
// busy process. That one runs in real time where the system grants it, below the server's own
// threads, else at SDL's highest priority. SDL's own threads stay as SDL sets them: its
// PulseAudio driver spins once its server has gone, which in real time would take a whole core.
void raiseMixingThread() {
    sched_param param{};
    param.sched_priority = sched_get_priority_min(SCHED_RR);
    if (pthread_setschedparam(pthread_self(), SCHED_RR, &param) != 0)
        SDL_SetThreadPriority(SDL_THREAD_PRIORITY_TIME_CRITICAL);
}

// Runs on the audio thread, with the output locked, after each buffer has been mixed. The
// tally is handed over only when the lock is free: the show's thread, which holds it for a
// moment each frame, may be preempted there by a busy machine, and a mixing thread that waited
// for it would let a short buffer run dry. A tally kept back goes over with the next buffer.
void SDLCALL countTakenFrames(void*, Uint8*, int bytes) {
    const int playing = Mix_PlayingMusic();
    if (tally.raiseMixer) {
        raiseMixingThread();
        tally.raiseMixer = 0;
    }
    tally.lastFrames = static_cast<uint32_t>(bytes) / tally.frameBytes;
    tally.framesTaken += tally.lastFrames;
    tally.takenAtMs = wallMs();
    if (!playing) tally.framesBeforeMusic = tally.framesTaken;
    std::unique_lock<std::mutex> guard(host.lock, std::try_to_lock);
    if (!guard.owns_lock()) return;
    if (host.music == musicStarting && playing) {
        host.music = musicPlaying;
        host.musicFirstFrame = tally.framesBeforeMusic;
    } else if (host.music == musicPlaying && !playing) {
        host.music = musicEnded;
    }
    host.framesTaken = tally.framesTaken;
    host.lastFrames = tally.lastFrames;
    host.takenAtMs = tally.takenAtMs;
}

// Runs on the sound server's client thread. SDL writes a mixed buffer to the server as the
// server asks for more, that is as fast as it plays what it holds: the server's queue stays at
// its latency, and a buffer's first frame is heard that long after it was mixed.
void noteServerLatency(uint64_t latencyUs) {
    std::lock_guard<std::mutex> guard(host.lock);
    std::copy_backward(host.answers, host.answers + latencyAnswers - 1,
                       host.answers + latencyAnswers);
    host.answers[0] = static_cast<uint32_t>(latencyUs / 1000);
    host.answerCount = std::min(host.answerCount + 1, latencyAnswers);
    uint32_t sorted[latencyAnswers];
    std::copy(host.answers, host.answers + host.answerCount, sorted);
    std::nth_element(sorted, sorted + host.answerCount / 2, sorted + host.answerCount);
    host.latencyMs = sorted[host.answerCount / 2];
}

MusicProgress musicProgress() {
    std::lock_guard<std::mutex> guard(host.lock);
    MusicProgress progress{};
    progress.ended = host.music == musicEnded || host.music == musicNone;
    progress.aliveAtMs = host.takenAtMs;
    progress.latencyMs = host.latencyMs;
    // Until the music's first buffer is taken nothing of it is heard.
    if (host.music == musicStarting) return progress;
    progress.framesTaken = host.framesTaken - host.musicFirstFrame;
    progress.lastFrames =
        static_cast<uint32_t>(std::min<uint64_t>(host.lastFrames, progress.framesTaken));
    progress.takenAtMs = host.takenAtMs;
    return progress;
}

}  // namespace

void musicClockAttach(uint32_t rate, uint32_t frameBytes, uint32_t bufferFrames) {
    AudioClock* c = theClock();
    const uint32_t bufferMs = bufferFrames * 1000 / rate;
    c->rate = rate;
    c->stallMs = stallBuffers * bufferMs;
    c->startupMs = sinkAheadMs;
    const char* driver = SDL_GetCurrentAudioDriver();
    const int serverKnowsLatency = driver && std::strcmp(driver, "pulseaudio") == 0;
    // The post-mix hook is not yet set: the audio thread does not touch the tally.
    tally = Tally{};
    tally.frameBytes = frameBytes;
    tally.raiseMixer = driver && std::strcmp(driver, "pipewire") == 0;
    {
        std::lock_guard<std::mutex> guard(host.lock);
        host.framesTaken = 0;
        host.lastFrames = 0;
        host.music = musicNone;
        host.answerCount = 0;
        // Until the server answers, if it ever does, a buffer mixed is taken to wait behind
        // one more. The clock never waits for the answer: a server may refuse the second
        // connection, or list the stream where it cannot be found.
        host.latencyMs = bufferMs;
    }
    Mix_SetPostMix(countTakenFrames, nullptr);
    // A server that cannot be asked leaves the estimate in place.
    if (serverKnowsLatency) pulseLatencyStart(noteServerLatency);
}

void musicClockDetach() {
    pulseLatencyStop();
    Mix_SetPostMix(nullptr, nullptr);
    musicClockStopMusic();
}

void musicClockStartMusic() {
    {
        std::lock_guard<std::mutex> guard(host.lock);
        host.music = musicStarting;
    }
    audioClockStartMusic(theClock(), wallMs());
}

void musicClockStopMusic() {
    std::lock_guard<std::mutex> guard(host.lock);
    host.music = musicEnded;
}

uint32_t musicClockMilliseconds() {
    const MusicProgress progress = musicProgress();
    return static_cast<uint32_t>(audioClockRead(theClock(), progress, wallMs()));
}
