#pragma once
// A sound output device through WASAPI in shared mode: a buffer of our own size in the system's
// mixer, which a busy machine cannot drain as quickly as waveOut's few tens of milliseconds,
// and a clock whose every position comes dated by the performance counter. Every Windows since
// Vista has it; Wine implements it over its sound drivers. The show's thread and the feeder
// thread both use it, each in COM's multithreaded apartment (startCom); the music stream layer
// keeps them apart.
#include <windows.h>
#include <audioclient.h>

#include <cstdint>

struct AudioEndpoint {
    IAudioClient* client;
    IAudioRenderClient* render;
    IAudioClock* clock;
    uint32_t bufferFrames;  // the buffer's size, as the system granted it
    uint32_t periodMs;      // how often the system's mixer takes from it
    uint64_t frequency;     // the clock's units a second
};

// Opens device (-1 the default output, 0 and up the active outputs in the system's order) for
// 44.1 kHz 16-bit stereo, stopped. 1 on success; 0 with the reason in failure.
int openAudioEndpoint(AudioEndpoint* endpoint, int device, const char** failure);
void closeAudioEndpoint(AudioEndpoint* endpoint);
// Starts playing what the buffer holds, and what it is given from then on. 1 on success.
int startAudioEndpoint(AudioEndpoint* endpoint);
// Stops, and empties the buffer, unplayed music and all; the clock's position counts from 0
// again.
void stopAudioEndpoint(AudioEndpoint* endpoint);
// The frames that the buffer can take now; -1 when the device is gone (unplugged, disabled,
// or the stream moved elsewhere by the system).
int64_t audioEndpointRoom(AudioEndpoint* endpoint);
// Fills up to frames of the buffer's room through fill(pcm, frames, context), which returns
// the frames it wrote. The frames written; -1 when the device is gone.
using FillFrames = uint32_t (*)(int16_t* pcm, uint32_t frames, void* context);
int64_t fillAudioEndpoint(AudioEndpoint* endpoint, uint32_t frames, FillFrames fill,
                          void* context);
// Where the device is, in units of the endpoint's frequency, read at the performance counter's
// time atCounter (in 100 ns units). 1 on success.
int audioEndpointPosition(AudioEndpoint* endpoint, uint64_t* position, uint64_t* atCounter);
// Starts COM's multithreaded apartment on the calling thread; 1 when it is this call's to end
// (CoUninitialize), 0 when the thread had it already in some form.
int startCom();
