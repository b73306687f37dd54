#pragma once
// Offline rendering of MIDI events through FluidSynth and a General MIDI soundfont.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/datagen/music/sequence.h"

// Stereo float samples, nominally in [-1, 1] but not clipped.
struct StereoPcm {
    int sampleRate;
    std::vector<float> left;
    std::vector<float> right;
};

// Renders `frames` samples per channel with each event applied at its sample (to FluidSynth's
// 64-sample block). The same events give the same samples on every run: one synthesis thread,
// no audio driver, no dither. Returns 1, or 0 after printing why (soundfont not loadable).
int renderEvents(const std::vector<MidiEvent>& events, int64_t frames, int sampleRate,
                 const std::string& soundFont, StereoPcm& pcm);
