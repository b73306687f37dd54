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

// The MIDI channels FluidSynth renders, each to a stereo pair of its own.
constexpr int synthChannels = 32;

// Renders `frames` samples per channel with each event applied at its sample (to FluidSynth's
// 64-sample block). Each MIDI channel's dry sound is narrowed to channelWidth[channel] of its
// side signal (1 leaves it alone, 0 folds it to mono) before the mix; reverb and chorus join
// afterwards. The same events give the same samples on every run: one synthesis thread, no
// audio driver, no dither. Returns 1, or 0 after printing why (soundfont not loadable).
int renderEvents(const std::vector<MidiEvent>& events, int64_t frames, int sampleRate,
                 const std::string& soundFont, const double (&channelWidth)[synthChannels],
                 StereoPcm& pcm);
