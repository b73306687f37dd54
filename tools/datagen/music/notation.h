#pragma once
// Reading the note and chord strings of score.h.
#include <string_view>
#include <vector>

// A chord: its root as a pitch class (C = 0 .. B = 11) and its third, fifth and seventh as
// semitones above the root. A chord without a seventh has 12 there (the root an octave up).
struct Chord {
    int root;
    int third;
    int fifth;
    int seventh;
};

// One written note: its first step and length in steps, and either a MIDI key or a chord
// degree (negative: an octave lower), see score.h. A rest writes nothing.
struct WrittenNote {
    int step;
    int length;
    bool isDegree;
    int value;
};

// "D4" -> 62, "F#3" -> 54, "Bb1" -> 34. Returns 1, or 0 for anything else.
int parseKey(std::string_view text, int& key);

// "Dm", "Bb", "A7", "Cmaj7", "Esus4", ... Returns 1, or 0 for an unknown symbol.
int parseChord(std::string_view text, Chord& chord);

// The MIDI key of a chord degree, with the chord's root in `octave` (C4 = 60).
int degreeKey(const Chord& chord, int degree, int octave);

// Reads a Line's notes into `notes` (in step order) and the written length in steps into
// `lengthSteps`. Returns 1, or 0 for a malformed token.
int parseNotes(std::string_view text, std::vector<WrittenNote>& notes, int& lengthSteps);

// Splits a section's chord string into one chord per bar. Returns 1, or 0 when a symbol is
// unknown.
int parseChords(std::string_view text, std::vector<Chord>& chords);
