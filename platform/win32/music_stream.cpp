// The music stream layer on Windows: the MP3 decoded as it plays by the ACM (mp3_decoder.h) on
// a feeder thread of its own, which keeps the output's buffer (audio_endpoint.h) full. An
// output that is lost mid-show (unplugged, or the stream moved away by the system) is replaced
// by the default one as soon as there is one; meanwhile the show goes on by the wall clock.
#include "platform/music_stream.h"

#include <windows.h>

#include <cstdint>
#include <string>

#include "platform/win32/audio_endpoint.h"
#include "platform/win32/host_failure.h"
#include "platform/win32/mp3_decoder.h"
#include "platform/win32/music_clock.h"

namespace {

// How often the feeder asks again for an output once the music's has been lost.
constexpr DWORD retryMs = 250;

struct MusicOutput {
    int open;
    int comStarted;  // COM on the show's thread is this layer's to end
    AudioEndpoint endpoint;
    int lost;          // the endpoint is gone; the feeder looks for another
    MusicStream handle;  // the one stream, or 0
    MusicStream lastHandle;
    Mp3Decoder decoder;
    std::string path;  // the stream's file
    int played;        // the decoder has given music to the output
    int decoded;       // and has given all of it
    uint64_t givenFrames;  // music handed to outputs since its start
    HANDLE feeder;         // the feeder thread while the music plays
    HANDLE stop;           // set to end the feeder
};

MusicOutput output;

int isStream(MusicStream stream) { return stream != 0 && stream == output.handle; }

uint32_t decodeInto(int16_t* pcm, uint32_t frames, void*) {
    const uint32_t decoded = readMp3Decoder(&output.decoder, pcm, frames);
    output.givenFrames += decoded;
    if (decoded < frames) output.decoded = 1;
    return decoded;
}

// Gives the output as much music as it has room for. 0 when the output is gone.
int feed() {
    const int64_t room = audioEndpointRoom(&output.endpoint);
    if (room < 0) return 0;
    if (output.decoded) return 1;
    return fillAudioEndpoint(&output.endpoint, static_cast<uint32_t>(room), decodeInto,
                             nullptr) >= 0;
}

// Every frame handed over has been played.
int playedOut() {
    return output.decoded && audioEndpointRoom(&output.endpoint) >= output.endpoint.bufferFrames;
}

void loseOutput() {
    musicClockDetach();
    closeAudioEndpoint(&output.endpoint);
    output.lost = 1;
}

// The default output, if there is one now, takes the music up where it was handed over last.
void takeUpAgain() {
    const char* failure = nullptr;
    if (!openAudioEndpoint(&output.endpoint, -1, &failure)) return;
    const uint64_t givenBefore = output.givenFrames;
    if (!feed() || !startAudioEndpoint(&output.endpoint)) {
        closeAudioEndpoint(&output.endpoint);
        return;
    }
    output.lost = 0;
    musicClockContinue(&output.endpoint, givenBefore);
}

DWORD WINAPI feedOutput(void*) {
    const int comStarted = startCom();
    for (;;) {
        const DWORD waitMs = output.lost ? retryMs : output.endpoint.periodMs;
        if (WaitForSingleObject(output.stop, waitMs) != WAIT_TIMEOUT) break;
        musicClockPoll();
        if (output.lost) {
            takeUpAgain();
        } else if (!feed()) {
            loseOutput();
        } else if (playedOut()) {
            musicClockEndMusic();
            break;
        }
    }
    if (comStarted) CoUninitialize();
    return 0;
}

void stopFeeder() {
    if (!output.feeder) return;
    SetEvent(output.stop);
    WaitForSingleObject(output.feeder, INFINITE);
    CloseHandle(output.feeder);
    output.feeder = nullptr;
    ResetEvent(output.stop);
}

// Stops the music and empties the output, played or not.
void resetOutput() {
    stopFeeder();
    stopAudioEndpoint(&output.endpoint);
    musicClockEndMusic();
}

void closeOutput() {
    closeAudioEndpoint(&output.endpoint);
    if (output.stop) CloseHandle(output.stop);
    output.stop = nullptr;
    if (output.comStarted) CoUninitialize();
    output.comStarted = 0;
}

}  // namespace

uint32_t musicGetVersion() { return musicInterfaceVersion; }

int musicInit(int device, uint32_t rate, uint32_t flags, PlatformWindow*) {
    if (output.open || flags != 0 || device < -1 || rate != decodedRate) {
        setHostFailure("the sound output can only be opened once, at 44.1 kHz");
        return 0;
    }
    output.comStarted = startCom();
    output.stop = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    const char* failure = "no event to stop the sound output with";
    if (!output.stop || !openAudioEndpoint(&output.endpoint, device, &failure)) {
        setHostFailure(failure);
        closeOutput();
        return 0;
    }
    output.open = 1;
    output.lost = 0;
    musicClockAttach(&output.endpoint);
    return 1;
}

int musicStart() { return output.open; }

int musicStreamFree(MusicStream stream) {
    if (!isStream(stream)) return 0;
    resetOutput();
    closeMp3Decoder(&output.decoder);
    output.decoder = Mp3Decoder{};
    output.handle = 0;
    return 1;
}

MusicStream musicStreamCreateFile(int fromMemory, const char* path, uint64_t offset,
                                  uint64_t length, uint32_t flags) {
    if (!output.open || output.handle || fromMemory || offset || length || flags) {
        setHostFailure("one stream of a whole file at a time");
        return 0;
    }
    const char* failure = nullptr;
    if (!openMp3Decoder(&output.decoder, path, &failure)) {
        setHostFailure(failure);
        closeMp3Decoder(&output.decoder);
        output.decoder = Mp3Decoder{};
        return 0;
    }
    // Every stream gets a handle of its own, never 0, even once the count has wrapped.
    output.lastHandle = output.lastHandle == UINT32_MAX ? 1 : output.lastHandle + 1;
    output.handle = output.lastHandle;
    output.path = path;
    output.played = 0;
    return output.handle;
}

int musicStreamPlay(MusicStream stream, int flush, uint32_t flags) {
    if (!isStream(stream) || flags != 0) return 0;
    if (output.feeder && !flush) return 1;
    resetOutput();
    if (output.lost) {
        setHostFailure("the sound output device is gone");
        return 0;
    }
    if (output.played) {
        // From its beginning again: a new decoder over the same file.
        closeMp3Decoder(&output.decoder);
        output.decoder = Mp3Decoder{};
        const char* failure = nullptr;
        if (!openMp3Decoder(&output.decoder, output.path.c_str(), &failure)) {
            setHostFailure(failure);
            return 0;
        }
    }
    output.played = 1;
    output.decoded = 0;
    output.givenFrames = 0;
    // The whole buffer filled before the output starts, so that the music starts at once.
    if (!feed()) {
        setHostFailure("the sound output takes no music (IAudioRenderClient)");
        return 0;
    }
    if (output.givenFrames == 0) {
        setHostFailure("the MPEG Layer-3 codec gives no music from the file");
        return 0;
    }
    musicClockStartMusic();
    if (!startAudioEndpoint(&output.endpoint)) {
        resetOutput();
        setHostFailure("the sound output does not start (IAudioClient)");
        return 0;
    }
    output.feeder = CreateThread(nullptr, 0, feedOutput, nullptr, 0, nullptr);
    if (!output.feeder) {
        resetOutput();
        setHostFailure("no thread to feed the sound output");
        return 0;
    }
    // Above the show's thread, which never waits: the feeder must not wait for it.
    SetThreadPriority(output.feeder, THREAD_PRIORITY_TIME_CRITICAL);
    return 1;
}

int musicChannelStop(MusicStream stream) {
    if (!isStream(stream)) return 0;
    resetOutput();
    return 1;
}

int musicFree() {
    if (!output.open) return 0;
    musicStreamFree(output.handle);
    resetOutput();
    musicClockDetach();
    closeOutput();
    output.open = 0;
    return 1;
}
