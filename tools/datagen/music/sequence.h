#pragma once
// Turns the score into timed MIDI events.
#include <cstdint>
#include <vector>

#include "tools/datagen/music/score.h"

// In the order in which events of the same sample are sent: set-up first, then note-offs, so
// that a note struck again on the same key is not cut by its predecessor's end.
enum MidiKind { midiProgram, midiControl, midiNoteOff, midiNoteOn };

struct MidiEvent {
    int64_t sample;  // at the given sample rate, 0 = the start of the music
    MidiKind kind;
    int channel;
    int data1;       // key, controller number or program
    int data2;       // velocity or controller value; 0 for the others
};

// All events of the score in sending order. Returns 1, or 0 after printing which table row is
// malformed (an unknown chord or token, a line outside its section, a key or velocity out of
// range, a sound past the score's length).
int sequenceScore(const Score& score, int sampleRate, std::vector<MidiEvent>& events);
