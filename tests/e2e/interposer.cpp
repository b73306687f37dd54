// Preloaded into the show by the end-to-end and desktop tests, in front of SDL, SDL_mixer and the
// PulseAudio client library: makes the one call named by INTERPOSED_FAILING_CALL fail, as a
// driver, a sound device or a sound server may, and writes to
// INTERPOSED_CALL_LOG the state of the sound output each time the display gets its own mode
// back. Otherwise each function passes the call on to the library's own.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr unsigned sdlInitAudio = 0x10;
// The show's own connection to the sound server, beside SDL's, is the one its clock names so.
constexpr const char* clockConnection = "vellmora clock";

void* clockContext;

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

void* pa_context_new(void* api, const char* name) {
    void* context = next<void*(void*, const char*)>("pa_context_new")(api, name);
    if (name && std::strcmp(name, clockConnection) == 0) clockContext = context;
    return context;
}

// Only the show's own connection is refused; SDL's reaches the server.
int pa_context_connect(void* context, const char* server, int flags, const void* spawnApi) {
    if (context && context == clockContext && failing("pa_context_connect")) return -1;
    return next<int(void*, const char*, int, const void*)>("pa_context_connect")(context, server,
                                                                                 flags, spawnApi);
}

// No stream carries this process's id, as on a server that lists streams under another one.
const char* pa_proplist_gets(const void* list, const char* key) {
    if (failing("pa_proplist_gets") && key && std::strcmp(key, "application.process.id") == 0)
        return nullptr;
    return next<const char*(const void*, const char*)>("pa_proplist_gets")(list, key);
}

}  // extern "C"
