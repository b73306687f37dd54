/*
 * Opens the audio output, loads the show's file as a stream and starts it. Every failure after the
 * output opened closes it again with musicFree. The global stream handle links startMusic to
 * stopMusic.
 */
#include "app/music.h"

#include <cstdio>
#include <string>

#include "platform/desktop.h"
#include "platform/show_services.h"
#include "resources/data_root.h"

MusicStream musicStream = 0;

namespace {

constexpr int defaultDevice = -1;
constexpr uint32_t outputRate = 44100;

// Names the file that gave no stream and why: it cannot be opened (openDataFile says so), or
// the sound system cannot decode it.
void explainNoStream(const char* path) {
    std::FILE* file = openDataFile(path);
    // openDataFile has already reported a file that cannot be opened, so nothing more is printed.
    if (!file) return;
    std::fclose(file);
    platformPrintError("vellmora: cannot play %s: %s\n", dataFilePath(path).c_str(),
                       platformFailureReason());
}

}  // namespace

int startMusic(PlatformWindow* window, const char* path) {
    // Checked before any device is opened, so this failure has nothing to undo.
    if (musicGetVersion() != musicInterfaceVersion) {
        platformShowError("Incorrect BASS version. Expected v1.8.");
        return 0;
    }
    if (!musicInit(defaultDevice, outputRate, 0, window)) {
        platformPrintError("vellmora: no sound device (%s); %s\n", platformFailureReason(),
                           platformSoundAdvice());
        platformShowError("Fail to initialize the sound system.");
        return 0;
    }
    musicStart();
    // Releases a stream left by an earlier call. On the first call the handle is still 0.
    musicStreamFree(musicStream);
    musicStream = musicStreamCreateFile(0, dataFilePath(path).c_str(), 0, 0, 0);
    if (!musicStream) {
        explainNoStream(path);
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
    // The channel is stopped before the output it plays on is closed.
    musicChannelStop(musicStream);
    musicFree();
}
