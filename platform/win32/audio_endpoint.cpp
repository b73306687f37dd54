#include "platform/win32/audio_endpoint.h"

#include <mmdeviceapi.h>
#include <mmreg.h>

#include "platform/win32/mp3_decoder.h"

namespace {

// Half a second in the mixer: the feeder thread may be kept from running for most of that
// without a gap in the sound.
constexpr REFERENCE_TIME bufferDuration = 5000000;  // 100 ns units

// Releases a COM object and nulls the pointer, so a second call on the same field does nothing.
template <typename T>
void release(T*& object) {
    if (object) object->Release();
    object = nullptr;
}

IMMDevice* findDevice(IMMDeviceEnumerator* devices, int device) {
    IMMDevice* found = nullptr;
    // -1 is the default console output. Any other negative number becomes a huge UINT and fails
    // the bound check below, which gives null.
    if (device == -1) {
        devices->GetDefaultAudioEndpoint(eRender, eConsole, &found);
        return found;
    }
    IMMDeviceCollection* outputs = nullptr;
    if (FAILED(devices->EnumAudioEndpoints(eRender, DEVICE_STATE_ACTIVE, &outputs))) return nullptr;
    UINT count = 0;
    outputs->GetCount(&count);
    // An index at or past the number of active outputs leaves found null, and openAudioEndpoint
    // reports that there is no such device.
    if (static_cast<UINT>(device) < count) outputs->Item(static_cast<UINT>(device), &found);
    outputs->Release();
    return found;
}

WAVEFORMATEX musicFormat() {
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = decodedChannels;
    format.nSamplesPerSec = decodedRate;
    format.wBitsPerSample = 16;
    format.nBlockAlign = decodedFrameBytes;
    format.nAvgBytesPerSec = decodedRate * decodedFrameBytes;
    return format;
}

// The mixer takes 44.1 kHz 16-bit PCM when it is told to convert it to its own format; a system
// that does not know those flags (older than Windows 7) is asked for the format as it is.
HRESULT initialize(IAudioClient* client) {
    const WAVEFORMATEX format = musicFormat();
    // The conversion flags let the shared-mode mixer resample this PCM to its own format.
    const HRESULT converted = client->Initialize(
        AUDCLNT_SHAREMODE_SHARED,
        AUDCLNT_STREAMFLAGS_AUTOCONVERTPCM | AUDCLNT_STREAMFLAGS_SRC_DEFAULT_QUALITY,
        bufferDuration, 0, &format, nullptr);
    // Only E_INVALIDARG, which a system that rejects the flags returns, leads to the second try
    // without them; success and every other failure go back to the caller unchanged.
    if (converted != E_INVALIDARG) return converted;
    return client->Initialize(AUDCLNT_SHAREMODE_SHARED, 0, bufferDuration, 0, &format, nullptr);
}

// Because openAudioEndpoint zeroes the endpoint first, closing it here releases only what was
// obtained before the failing step.
int fail(AudioEndpoint* endpoint, const char** failure, const char* reason) {
    *failure = reason;
    closeAudioEndpoint(endpoint);
    return 0;
}

}  // namespace

int startCom() {
    // COM expects a CoUninitialize for both S_OK and S_FALSE, where S_FALSE means the thread
    // already had this apartment. Any other result, such as RPC_E_CHANGED_MODE for a
    // single-threaded apartment already on the thread, gives 0.
    const HRESULT started = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    return started == S_OK || started == S_FALSE;
}

int openAudioEndpoint(AudioEndpoint* endpoint, int device, const char** failure) {
    *endpoint = AudioEndpoint{};
    IMMDeviceEnumerator* devices = nullptr;
    if (FAILED(CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_ALL,
                                __uuidof(IMMDeviceEnumerator), reinterpret_cast<void**>(&devices))))
        return fail(endpoint, failure, "the system's sound devices cannot be listed (WASAPI)");
    IMMDevice* found = findDevice(devices, device);
    // The enumerator is needed only to find the device, so it is released at once whether or not
    // one was found.
    devices->Release();
    if (!found) return fail(endpoint, failure, "there is no such sound output device");
    const HRESULT activated = found->Activate(__uuidof(IAudioClient), CLSCTX_ALL, nullptr,
                                              reinterpret_cast<void**>(&endpoint->client));
    found->Release();
    if (FAILED(activated))
        return fail(endpoint, failure, "the sound output cannot be opened (IAudioClient)");
    if (FAILED(initialize(endpoint->client)))
        return fail(endpoint, failure,
                    "the sound output takes no 44.1 kHz 16-bit stereo music (IAudioClient)");
    UINT32 bufferFrames = 0;
    REFERENCE_TIME period = 0;
    UINT64 frequency = 0;
    // Steps run in order, and the first failure stops the rest; a clock frequency of 0 counts as a
    // failure because positions are divided by it to get time.
    if (FAILED(endpoint->client->GetBufferSize(&bufferFrames)) ||
        FAILED(endpoint->client->GetDevicePeriod(&period, nullptr)) ||
        FAILED(endpoint->client->GetService(__uuidof(IAudioRenderClient),
                                            reinterpret_cast<void**>(&endpoint->render))) ||
        FAILED(endpoint->client->GetService(__uuidof(IAudioClock),
                                            reinterpret_cast<void**>(&endpoint->clock))) ||
        FAILED(endpoint->clock->GetFrequency(&frequency)) || frequency == 0)
        return fail(endpoint, failure, "the sound output cannot be opened (IAudioClient)");
    endpoint->bufferFrames = bufferFrames;
    endpoint->frequency = frequency;
    // The period is in 100 ns units, rounded up to whole milliseconds: 100000 (10 ms) gives 10,
    // and 30001 gives 4.
    endpoint->periodMs = static_cast<uint32_t>((period + 9999) / 10000);
    // A device that reports no period gets 10 ms, so periodMs is never 0.
    if (endpoint->periodMs == 0) endpoint->periodMs = 10;
    return 1;
}

void closeAudioEndpoint(AudioEndpoint* endpoint) {
    // The stream is stopped before its services and client are released; the pointers are set to
    // null, so closing twice is harmless.
    if (endpoint->client) endpoint->client->Stop();
    release(endpoint->clock);
    release(endpoint->render);
    release(endpoint->client);
}

int startAudioEndpoint(AudioEndpoint* endpoint) {
    return endpoint->client && SUCCEEDED(endpoint->client->Start());
}

void stopAudioEndpoint(AudioEndpoint* endpoint) {
    if (!endpoint->client) return;
    endpoint->client->Stop();
    // WASAPI's Reset works only on a stopped stream, which is why Stop comes first; it drops the
    // queued frames and sets the clock's position back to 0.
    endpoint->client->Reset();
}

int64_t audioEndpointRoom(AudioEndpoint* endpoint) {
    UINT32 padding = 0;
    if (!endpoint->client || FAILED(endpoint->client->GetCurrentPadding(&padding))) return -1;
    // Padding is the number of frames queued but not yet played, so the room is what is left of
    // the granted buffer; for a 22050-frame buffer holding 20000 frames it is 2050. Padding at or
    // above the buffer size gives 0.
    return padding < endpoint->bufferFrames ? endpoint->bufferFrames - padding : 0;
}

int64_t fillAudioEndpoint(AudioEndpoint* endpoint, uint32_t frames, FillFrames fill,
                          void* context) {
    // Asking for zero frames returns 0 without touching the render client.
    if (frames == 0) return 0;
    BYTE* data = nullptr;
    if (FAILED(endpoint->render->GetBuffer(frames, &data))) return -1;
    const uint32_t written = fill(reinterpret_cast<int16_t*>(data), frames, context);
    // Only the frames that fill wrote are released to the mixer; a short write leaves the rest of
    // the requested buffer unused.
    if (FAILED(endpoint->render->ReleaseBuffer(written, 0))) return -1;
    return written;
}

int audioEndpointPosition(AudioEndpoint* endpoint, uint64_t* position, uint64_t* atCounter) {
    if (!endpoint->clock) return 0;
    UINT64 positionRead = 0, counterRead = 0;
    // On failure, position and atCounter keep whatever the caller had in them.
    if (FAILED(endpoint->clock->GetPosition(&positionRead, &counterRead))) return 0;
    *position = positionRead;
    *atCounter = counterRead;
    return 1;
}
