// The music stream layer on Windows: the MP3 decoded as it plays by the ACM (mp3_decoder.h) on
// a feeder thread of its own, into a ring of waveOut buffers that it refills as each one has
// been played.
#include "platform/music_stream.h"

#include <windows.h>
#include <mmsystem.h>

#include <cstdint>
#include <string>

#include "platform/win32/host_failure.h"
#include "platform/win32/mp3_decoder.h"
#include "platform/win32/music_clock.h"

namespace {

// A second of music queued ahead in ten buffers: a busy machine that keeps the feeder thread
// from running for most of a second still does not let the output run dry.
constexpr int ringBuffers = 10;
constexpr uint32_t bufferFrames = decodedRate / 10;
// The feeder wakes at least this often to read the output's position, so that a step of it is
// dated within a few milliseconds however slowly the show's frames come; not much more often,
// as each wait is a call into the system (under Wine, a round trip to its server).
constexpr DWORD pollMs = 5;

struct MusicOutput {
    int open;
    HWAVEOUT device;
    HANDLE bufferDone;  // set by waveOut each time a buffer has been played
    MusicStream handle;  // the one stream, or 0
    MusicStream lastHandle;
    Mp3Decoder decoder;
    std::string path;  // the stream's file
    int played;        // the decoder has given music to the output
    int16_t pcm[ringBuffers][bufferFrames * decodedChannels];
    WAVEHDR buffers[ringBuffers];
    int queued[ringBuffers];  // handed to waveOut and not yet played
    HANDLE feeder;            // the feeder thread while the music plays
    volatile LONG stopping;
};

MusicOutput output;

int isStream(MusicStream stream) { return stream != 0 && stream == output.handle; }

// Fills buffer i with the next stretch of music. 0 when there was none left.
int fillBuffer(int i) {
    WAVEHDR& buffer = output.buffers[i];
    const uint32_t frames = readMp3Decoder(&output.decoder, output.pcm[i], bufferFrames);
    buffer.dwBufferLength = frames * decodedFrameBytes;
    return frames > 0;
}

int queueBuffer(int i) {
    if (waveOutWrite(output.device, &output.buffers[i], sizeof(WAVEHDR)) != MMSYSERR_NOERROR)
        return 0;
    output.queued[i] = 1;
    return 1;
}

// Refills each played buffer and queues it again, until the music has been played.
DWORD WINAPI feedOutput(void*) {
    for (;;) {
        WaitForSingleObject(output.bufferDone, pollMs);
        musicClockPoll();
        if (InterlockedCompareExchange(&output.stopping, 0, 0)) return 0;
        int playing = 0;
        for (int i = 0; i < ringBuffers; ++i) {
            if (output.queued[i] && !(output.buffers[i].dwFlags & WHDR_DONE)) {
                playing = 1;
                continue;
            }
            output.queued[i] = 0;
            if (fillBuffer(i) && queueBuffer(i)) playing = 1;
        }
        if (!playing) {
            musicClockEndMusic();
            return 0;
        }
    }
}

void stopFeeder() {
    if (!output.feeder) return;
    InterlockedExchange(&output.stopping, 1);
    SetEvent(output.bufferDone);
    WaitForSingleObject(output.feeder, INFINITE);
    CloseHandle(output.feeder);
    output.feeder = nullptr;
    output.stopping = 0;
}

// Takes every buffer back from waveOut, played or not.
void resetOutput() {
    stopFeeder();
    waveOutReset(output.device);
    for (int i = 0; i < ringBuffers; ++i) output.queued[i] = 0;
    musicClockEndMusic();
}

}  // namespace

uint32_t musicGetVersion() { return musicInterfaceVersion; }

int musicInit(int device, uint32_t rate, uint32_t flags, PlatformWindow*) {
    if (output.open || flags != 0 || device < -1 || rate != decodedRate) {
        setHostFailure("the sound output can only be opened once, at 44.1 kHz");
        return 0;
    }
    if (device >= 0 && static_cast<UINT>(device) >= waveOutGetNumDevs()) {
        setHostFailure("there is no such sound output device");
        return 0;
    }
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = decodedChannels;
    format.nSamplesPerSec = decodedRate;
    format.wBitsPerSample = 16;
    format.nBlockAlign = decodedFrameBytes;
    format.nAvgBytesPerSec = decodedRate * decodedFrameBytes;
    output.bufferDone = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    const UINT id = device == -1 ? WAVE_MAPPER : static_cast<UINT>(device);
    const MMRESULT opened =
        output.bufferDone
            ? waveOutOpen(&output.device, id, &format, reinterpret_cast<DWORD_PTR>(output.bufferDone),
                          0, CALLBACK_EVENT)
            : MMSYSERR_NOMEM;
    if (opened != MMSYSERR_NOERROR) {
        setHostFailure(opened == MMSYSERR_BADDEVICEID || opened == MMSYSERR_NODRIVER
                           ? "there is no sound output device (waveOutOpen)"
                           : "the sound output cannot be opened (waveOutOpen)");
        if (output.bufferDone) CloseHandle(output.bufferDone);
        output.bufferDone = nullptr;
        return 0;
    }
    // Nothing plays until the music is started.
    waveOutPause(output.device);
    for (int i = 0; i < ringBuffers; ++i) {
        WAVEHDR& buffer = output.buffers[i];
        buffer = WAVEHDR{};
        buffer.lpData = reinterpret_cast<LPSTR>(output.pcm[i]);
        buffer.dwBufferLength = sizeof output.pcm[i];
        waveOutPrepareHeader(output.device, &buffer, sizeof buffer);
    }
    output.open = 1;
    musicClockAttach(output.device, decodedRate, bufferFrames);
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
    waveOutPause(output.device);
    // The whole ring filled before the output starts, so that the music starts at once.
    int queued = 0;
    for (int i = 0; i < ringBuffers; ++i) {
        if (!fillBuffer(i)) break;
        if (!queueBuffer(i)) {
            resetOutput();
            setHostFailure("the sound output takes no buffer (waveOutWrite)");
            return 0;
        }
        ++queued;
    }
    if (queued == 0) {
        setHostFailure("the MPEG Layer-3 codec gives no music from the file");
        return 0;
    }
    musicClockStartMusic();
    waveOutRestart(output.device);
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
    for (int i = 0; i < ringBuffers; ++i)
        waveOutUnprepareHeader(output.device, &output.buffers[i], sizeof(WAVEHDR));
    waveOutClose(output.device);
    CloseHandle(output.bufferDone);
    output.bufferDone = nullptr;
    output.open = 0;
    return 1;
}
