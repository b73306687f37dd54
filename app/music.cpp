#include "app/music.h"

MusicStream musicStream = 0;

namespace {

constexpr uint32_t expectedVersion = 0x80001;  // 1.8
constexpr int defaultDevice = -1;
constexpr uint32_t outputRate = 44100;

}  // namespace

int startMusic(PlatformWindow* window, const char* path) {
    if (musicGetVersion() != expectedVersion) {
        platformShowError("Incorrect BASS version. Expected v1.8.");
        return 0;
    }
    if (!musicInit(defaultDevice, outputRate, 0, window)) {
        platformShowError("Fail to initialize the sound system.");
        return 0;
    }
    musicStart();
    musicStreamFree(musicStream);
    musicStream = musicStreamCreateFile(0, path, 0, 0, 0);
    if (!musicStream) {
        platformShowError("Error creating file stream from disk.");
        musicFree();
        return 0;
    }
    if (!musicStreamPlay(musicStream, 0, 0)) {
        platformShowError("Error playing file stream.");
        musicFree();
        return 0;
    }
    return 1;
}

void stopMusic() {
    musicChannelStop(musicStream);
    musicFree();
}
