#include "platform/web/web_clock.h"

#include <algorithm>
#include <cmath>

#include "platform/shared/audio_clock.h"
#include "platform/shared/frame_lead.h"
#include "platform/show_services.h"
#include "platform/stepped_clock.h"
#include "platform/web/page.h"

namespace {

// An output whose timestamps stop moving for this long beyond its latency has stopped (a
// suspended context, a sound server gone): the show goes on by the page's clock.
constexpr uint32_t stallMs = 250;
// A context resumed in the click may take this much longer to give its first timestamp.
constexpr uint32_t startupMs = 1000;

struct WebClock {
    AudioClock clock;
    FrameLead lead;
    double lastFrameMs;  // the latest live frame's animation frame time; 0 before the first
    int live;  // the live clock has been made
    int stepped;
    uint32_t steppedMs;
};

WebClock host;

uint64_t wallMs() { return static_cast<uint64_t>(pageNowMs()); }
uint64_t wallUs() { return static_cast<uint64_t>(pageNowMs() * 1000); }

AudioClock* liveClock() {
    if (!host.live) {
        host.clock = makeAudioClock(1, stallMs, wallMs());
        host.live = 1;
    }
    return &host.clock;
}

// The output as the audio clock's hand-overs: by the time the device plays the sample it
// reports, it holds the music up to its latency beyond it, taken when that sample is heard. A
// stalled output's timestamp stays where it was and so ages.
MusicProgress musicProgress(const MusicOutput& output) {
    MusicProgress progress{};
    progress.ended = output.ended;
    progress.latencyMs = static_cast<uint32_t>(std::lround(output.latencySeconds * 1000));
    if (output.heardAtMs <= 0) return progress;  // no timestamp yet: nothing heard
    const double handedSeconds = std::max(output.heardSeconds + output.latencySeconds, 0.0);
    progress.framesTaken = static_cast<uint64_t>(handedSeconds * output.rate);
    progress.takenAtMs = static_cast<uint64_t>(output.heardAtMs);
    progress.aliveAtMs = progress.takenAtMs;
    return progress;
}

}  // namespace

void webClockStartMusic() {
    AudioClock* clock = liveClock();
    clock->rate = static_cast<uint32_t>(pageMusicOutput().rate);
    clock->startupMs = startupMs;
    audioClockStartMusic(clock, wallMs());
}

// The browser composites what an animation frame drew and shows it at a later refresh: a frame
// is seen no sooner than one refresh interval, the time between animation frames, after its
// callback ends. The frame lead's median passes over the odd long interval and its limit holds.
void webClockFrameShown() {
    const double frameMs = pageFrameTimeMs();
    const double refreshMs = host.lastFrameMs > 0 ? std::max(frameMs - host.lastFrameMs, 0.0) : 0;
    host.lastFrameMs = frameMs;
    frameLeadSwapped(&host.lead, wallUs() + static_cast<uint64_t>(refreshMs * 1000));
}

void offscreenSetClock(uint32_t ms) {
    host.stepped = 1;
    host.steppedMs = ms;
}

uint32_t platformMilliseconds() {
    if (host.stepped) return host.steppedMs;
    const MusicProgress progress = musicProgress(pageMusicOutput());
    const auto clockMs = static_cast<uint32_t>(audioClockRead(liveClock(), progress, wallMs()));
    return frameLeadRead(&host.lead, clockMs, wallUs());
}
