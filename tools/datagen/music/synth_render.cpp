#include "tools/datagen/music/synth_render.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cstdio>

namespace {

void send(fluid_synth_t* synth, const MidiEvent& event) {
    switch (event.kind) {
        case midiProgram: fluid_synth_program_change(synth, event.channel, event.data1); break;
        case midiControl: fluid_synth_cc(synth, event.channel, event.data1, event.data2); break;
        case midiNoteOff: fluid_synth_noteoff(synth, event.channel, event.data1); break;
        case midiNoteOn: fluid_synth_noteon(synth, event.channel, event.data1, event.data2); break;
    }
}

}  // namespace

int renderEvents(const std::vector<MidiEvent>& events, int64_t frames, int sampleRate,
                 const std::string& soundFont, StereoPcm& pcm) {
    fluid_settings_t* settings = new_fluid_settings();
    fluid_settings_setnum(settings, "synth.sample-rate", sampleRate);
    fluid_settings_setint(settings, "synth.cpu-cores", 1);
    fluid_settings_setint(settings, "synth.midi-channels", 32);
    fluid_settings_setint(settings, "synth.polyphony", 512);
    fluid_settings_setnum(settings, "synth.gain", 0.3);
    fluid_settings_setint(settings, "synth.reverb.active", 1);
    fluid_settings_setnum(settings, "synth.reverb.room-size", 0.75);
    fluid_settings_setnum(settings, "synth.reverb.damp", 0.35);
    // A narrow reverb: at full width it decorrelates the channels and leaves the side signal
    // nearly as loud as the mid, which a mono fold-down cancels. The chorus does the same, so
    // the piece sends little to it.
    fluid_settings_setnum(settings, "synth.reverb.width", 0.3);
    fluid_settings_setnum(settings, "synth.reverb.level", 0.7);
    fluid_settings_setint(settings, "synth.chorus.active", 1);
    fluid_synth_t* synth = new_fluid_synth(settings);
    if (!synth || fluid_synth_sfload(synth, soundFont.c_str(), 1) == FLUID_FAILED) {
        std::fprintf(stderr, "music: cannot load the soundfont %s\n", soundFont.c_str());
        if (synth) delete_fluid_synth(synth);
        delete_fluid_settings(settings);
        return 0;
    }

    pcm.sampleRate = sampleRate;
    pcm.left.assign(frames, 0.0f);
    pcm.right.assign(frames, 0.0f);
    int64_t done = 0;
    auto renderUpTo = [&](int64_t until) {
        while (done < until) {
            const int n = static_cast<int>(std::min<int64_t>(until - done, 1 << 16));
            fluid_synth_write_float(synth, n, pcm.left.data() + done, 0, 1, pcm.right.data() + done,
                                    0, 1);
            done += n;
        }
    };
    for (const MidiEvent& event : events) {
        renderUpTo(std::min(event.sample, frames));
        send(synth, event);
    }
    renderUpTo(frames);

    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    return 1;
}
