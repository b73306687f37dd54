// The music stream layer over SDL2_mixer's music channel, which decodes the file as it plays.
#include "platform/music_stream.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <cstring>

#include "platform/sdl/music_clock.h"

namespace {

constexpr int outputChannels = 2;
// Large enough that the output does not run dry beside two busy processes: the show's clock
// follows the music as heard, so the latency a larger buffer brings does not show.
constexpr int outputChunkSamples = 8192;
// SDL's PipeWire driver asks the graph for cycles as long as its buffer, and mixes one buffer
// each time the graph takes one: a buffer is heard a cycle after it was mixed. A short buffer
// keeps that cycle short, and with it the error of a latency PipeWire does not report.
constexpr int pipeWireChunkSamples = 1024;

struct MusicOutput {
    int open;
    Mix_Music* music;  // the one stream, or null
    MusicStream handle;
    MusicStream lastHandle;
};

MusicOutput output;

int chunkSamples() {
    const char* driver = SDL_GetCurrentAudioDriver();
    return driver && std::strcmp(driver, "pipewire") == 0 ? pipeWireChunkSamples
                                                          : outputChunkSamples;
}

// The device may differ from what was asked for; the clock counts what it really takes.
void attachClock(int chunk) {
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    musicClockAttach(static_cast<uint32_t>(rate),
                     static_cast<uint32_t>(SDL_AUDIO_BITSIZE(format) / 8 * channels),
                     static_cast<uint32_t>(chunk));
}

int isStream(MusicStream stream) { return output.music && stream != 0 && stream == output.handle; }

}  // namespace

uint32_t musicGetVersion() { return musicInterfaceVersion; }

int musicInit(int device, uint32_t rate, uint32_t flags, PlatformWindow*) {
    if (output.open || flags != 0 || device < -1) return 0;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
    const char* name = device == -1 ? nullptr : SDL_GetAudioDeviceName(device, 0);
    const int chunk = chunkSamples();
    if ((device == -1 || name) && (Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) &&
        Mix_OpenAudioDevice(static_cast<int>(rate), MIX_DEFAULT_FORMAT, outputChannels, chunk,
                            name, 0) == 0) {
        output.open = 1;
        attachClock(chunk);
        return 1;
    }
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return 0;
}

int musicStart() { return output.open; }

int musicStreamFree(MusicStream stream) {
    if (!isStream(stream)) return 0;
    Mix_HaltMusic();
    Mix_FreeMusic(output.music);
    output.music = nullptr;
    output.handle = 0;
    return 1;
}

MusicStream musicStreamCreateFile(int fromMemory, const char* path, uint64_t offset,
                                  uint64_t length, uint32_t flags) {
    if (!output.open || output.music || fromMemory || offset || length || flags) return 0;
    output.music = Mix_LoadMUS(path);
    if (!output.music) return 0;
    // Every stream gets a handle of its own, never 0, even once the count has wrapped.
    output.lastHandle = output.lastHandle == UINT32_MAX ? 1 : output.lastHandle + 1;
    output.handle = output.lastHandle;
    return output.handle;
}

int musicStreamPlay(MusicStream stream, int flush, uint32_t flags) {
    if (!isStream(stream) || flags != 0) return 0;
    if (!flush && Mix_PlayingMusic()) return 1;
    musicClockStartMusic();
    if (Mix_PlayMusic(output.music, 0) == 0) return 1;  // 0 loops: played once
    musicClockStopMusic();
    return 0;
}

int musicChannelStop(MusicStream stream) {
    if (!isStream(stream)) return 0;
    Mix_HaltMusic();
    return 1;
}

int musicFree() {
    if (!output.open) return 0;
    musicStreamFree(output.handle);
    musicClockDetach();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    output.open = 0;
    return 1;
}
