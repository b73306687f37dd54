// Preloaded into the show by the end-to-end tests, in front of SDL and SDL_mixer: makes the one
// call named by INTERPOSED_FAILING_CALL fail, as a driver or a sound device may, and writes to
// INTERPOSED_CALL_LOG the state of the sound output each time the display gets its own mode
// back. Otherwise each function passes the call on to the library's own.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr unsigned sdlInitAudio = 0x10;

bool failing(const char* call) {
    const char* name = std::getenv("INTERPOSED_FAILING_CALL");
    return name && std::strcmp(name, call) == 0;
}

// The library's own function of that name, after this one in the search order.
template <typename Function>
Function* next(const char* name) {
    return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

// Whether the show has the sound output open and the music playing.
void logSoundState(const char* event) {
    const char* path = std::getenv("INTERPOSED_CALL_LOG");
    if (!path) return;
    auto* wasInit = next<unsigned(unsigned)>("SDL_WasInit");
    auto* playingMusic = next<int()>("Mix_PlayingMusic");
    const bool open = wasInit(sdlInitAudio) & sdlInitAudio;
    const bool playing = playingMusic && playingMusic();
    if (FILE* log = std::fopen(path, "a")) {
        std::fprintf(log, "%s: sound output %s, music %s\n", event, open ? "open" : "closed",
                     playing ? "playing" : "stopped");
        std::fclose(log);
    }
}

}  // namespace

extern "C" {

void* SDL_GL_CreateContext(void* window) {
    if (failing("SDL_GL_CreateContext")) return nullptr;
    return next<void*(void*)>("SDL_GL_CreateContext")(window);
}

// Only making a context current fails; releasing the current one (no context) still works.
int SDL_GL_MakeCurrent(void* window, void* context) {
    if (context && failing("SDL_GL_MakeCurrent")) return -1;
    return next<int(void*, void*)>("SDL_GL_MakeCurrent")(window, context);
}

int Mix_PlayMusic(void* music, int loops) {
    if (failing("Mix_PlayMusic")) return -1;
    return next<int(void*, int)>("Mix_PlayMusic")(music, loops);
}

int SDL_SetWindowFullscreen(void* window, unsigned flags) {
    if (flags == 0) logSoundState("display mode restored");
    return next<int(void*, unsigned)>("SDL_SetWindowFullscreen")(window, flags);
}

}  // extern "C"
