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
                 const std::string& soundFont, const double (&channelWidth)[synthChannels],
                 StereoPcm& pcm) {
    fluid_settings_t* settings = new_fluid_settings();
    fluid_settings_setnum(settings, "synth.sample-rate", sampleRate);
    fluid_settings_setint(settings, "synth.cpu-cores", 1);
    fluid_settings_setint(settings, "synth.midi-channels", synthChannels);
    // One dry output pair per MIDI channel, so that each instrument can be narrowed on its own.
    fluid_settings_setint(settings, "synth.audio-groups", synthChannels);
    fluid_settings_setint(settings, "synth.audio-channels", synthChannels);
    fluid_settings_setint(settings, "synth.polyphony", 512);
    fluid_settings_setnum(settings, "synth.gain", 0.3);
    fluid_settings_setint(settings, "synth.reverb.active", 1);
    fluid_settings_setnum(settings, "synth.reverb.room-size", 0.75);
    fluid_settings_setnum(settings, "synth.reverb.damp", 0.35);
    // A narrow reverb: at full width it decorrelates the channels and leaves the side signal
    // nearly as loud as the mid, which a mono fold-down cancels. No chorus: the soundfont's synth
    // presets send to it on their own, and its output is nearly inverted between the channels.
    fluid_settings_setnum(settings, "synth.reverb.width", 0.3);
    fluid_settings_setnum(settings, "synth.reverb.level", 0.7);
    fluid_settings_setint(settings, "synth.chorus.active", 0);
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
    constexpr int block = 1 << 14;
    std::vector<std::vector<float>> dry(2 * synthChannels, std::vector<float>(block));
    std::vector<float*> dryBuffers;
    for (std::vector<float>& buffer : dry) dryBuffers.push_back(buffer.data());
    // The reverb of every channel goes straight into the mix.
    int64_t done = 0;
    auto renderUpTo = [&](int64_t until) {
        while (done < until) {
            const int n = static_cast<int>(std::min<int64_t>(until - done, block));
            for (std::vector<float>& buffer : dry) std::fill_n(buffer.begin(), n, 0.0f);
            float* left = pcm.left.data() + done;
            float* right = pcm.right.data() + done;
            float* effects[4] = {left, right, left, right};
            fluid_synth_process(synth, n, 4, effects, 2 * synthChannels, dryBuffers.data());
            for (int c = 0; c < synthChannels; ++c) {
                const float* l = dryBuffers[2 * c];
                const float* r = dryBuffers[2 * c + 1];
                const float width = static_cast<float>(channelWidth[c]);
                for (int i = 0; i < n; ++i) {
                    const float mid = 0.5f * (l[i] + r[i]);
                    const float side = 0.5f * width * (l[i] - r[i]);
                    left[i] += mid + side;
                    right[i] += mid - side;
                }
            }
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
