// A client connection of its own to the sound server, beside SDL's, that lists the server's
// playback streams and picks this process's by its process id.
#include "platform/sdl/pulse_latency.h"

#include <pulse/pulseaudio.h>
#include <unistd.h>

#include <cstdlib>

namespace {

constexpr pa_usec_t askEveryUs = 50000;

struct PulseLatency {
    pa_threaded_mainloop* loop;
    pa_context* context;
    pa_time_event* timer;
    void (*report)(uint64_t latencyUs);
};

PulseLatency pulse;

// PipeWire's PulseAudio server lists every stream's latency as 0; the queue it keeps for a
// stream is the target length the stream asked for, which it names among the stream's
// properties.
pa_usec_t targetLength(const pa_sink_input_info& info) {
    const char* bytes = pa_proplist_gets(info.proplist, "pulse.attr.tlength");
    return bytes ? pa_bytes_to_usec(std::strtoull(bytes, nullptr, 10), &info.sample_spec) : 0;
}

void onStream(pa_context*, const pa_sink_input_info* info, int last, void*) {
    if (last || !info) return;
    const char* pid = pa_proplist_gets(info->proplist, PA_PROP_APPLICATION_PROCESS_ID);
    if (!pid || std::strtol(pid, nullptr, 10) != getpid()) return;
    const pa_usec_t latency = info->buffer_usec + info->sink_usec;
    const pa_usec_t answer = latency ? latency : targetLength(*info);
    if (answer) pulse.report(answer);
}

void ask(pa_mainloop_api*, pa_time_event* timer, const struct timeval*, void*) {
    // A server that has gone answers no more; the clock then keeps the last answer.
    if (pa_context_get_state(pulse.context) != PA_CONTEXT_READY) return;
    if (pa_operation* asking = pa_context_get_sink_input_info_list(pulse.context, onStream,
                                                                   nullptr))
        pa_operation_unref(asking);
    pa_context_rttime_restart(pulse.context, timer, pa_rtclock_now() + askEveryUs);
}

void onState(pa_context* context, void*) {
    if (pa_context_get_state(context) == PA_CONTEXT_READY && !pulse.timer)
        pulse.timer = pa_context_rttime_new(context, pa_rtclock_now(), ask, nullptr);
}

}  // namespace

int pulseLatencyStart(void (*report)(uint64_t latencyUs)) {
    if (pulse.loop) return 0;
    pulse.report = report;
    pulse.loop = pa_threaded_mainloop_new();
    if (!pulse.loop) return 0;
    pulse.context = pa_context_new(pa_threaded_mainloop_get_api(pulse.loop), "vellmora clock");
    if (pulse.context) {
        pa_context_set_state_callback(pulse.context, onState, nullptr);
        if (pa_context_connect(pulse.context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) == 0 &&
            pa_threaded_mainloop_start(pulse.loop) == 0)
            return 1;
    }
    pulseLatencyStop();
    return 0;
}

void pulseLatencyStop() {
    if (!pulse.loop) return;
    pa_threaded_mainloop_stop(pulse.loop);
    if (pulse.context) {
        if (pulse.timer) pa_threaded_mainloop_get_api(pulse.loop)->time_free(pulse.timer);
        pa_context_disconnect(pulse.context);
        pa_context_unref(pulse.context);
    }
    pa_threaded_mainloop_free(pulse.loop);
    pulse = PulseLatency{};
}
