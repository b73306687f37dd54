#pragma once
// The piece as data: sections on the show's clock, instruments, note lines, drum lines and
// expression swells. The tables themselves live in piece.cpp; sequence.h turns them into MIDI
// events.
#include <span>

#include "tools/datagen/music/biquad.h"

// One stretch of the piece in one metre and tempo. Its bars start at startSeconds of show time
// (time since the music started) and follow one another without gaps.
struct Section {
    const char* name;
    double startSeconds;
    double beatsPerMinute;  // quarters in 4/4 and 7/4, eighths in 6/8
    int beatsPerBar;
    int stepsPerBeat;       // the grid the section's lines are written in
    int bars;
    const char* chords;     // one chord symbol per bar ("Dm Bb F C7"); chord degrees refer to them
};

// One instrument on one MIDI channel for the whole piece. Controller values are 0..127.
struct Instrument {
    const char* name;
    int channel;  // 0-based; channel 9 plays the General MIDI drum kit
    int program;  // 0-based General MIDI program (ignored on channel 9)
    int volume;   // CC 7
    int pan;      // CC 10, 64 = centre
    int reverb;   // CC 91
    double width;  // of the instrument's own stereo samples: 1 as recorded, 0 folded to mono
};

// Notes of one instrument, written in the section's step grid and played from `bar` for `bars`
// bars; a line shorter than that repeats until the bars are full, a longer one is cut off.
// Tokens, separated by blanks:
//   D4 F#3 Bb5   a key, C4 = MIDI 60
//   1 3 5 8 10   a degree of the bar's chord, in the octave given by `octave` (1 = the chord's
//                root, 3/5/7 its third, fifth and seventh, 8 = root an octave up, and so on)
//   -5           a leading '-' puts a degree an octave lower
//   r            a rest
//   A/B/C        several notes struck together
//   :n           after a token: its length in steps (kept for the following tokens; 1 at first)
//   *n           after a token: the token n times in a row
struct Line {
    int section;
    int bar;       // counted from the section's first bar
    int bars;
    int instrument;
    int velocity;  // 1..127, every note of the line
    int octave;    // for chord degrees
    const char* notes;
};

// One drum of the General MIDI kit, one character per step: '.' is silence, a digit d a hit
// with velocity 14 d. Repeats and is cut like a Line.
struct DrumLine {
    int section;
    int bar;
    int bars;
    int key;
    const char* hits;
};

// A straight ramp of an instrument's expression (CC 11) in show seconds; every instrument
// starts at 127.
struct Swell {
    double fromSeconds;
    double toSeconds;
    int instrument;
    int fromValue;
    int toValue;
};

// One band of the producer's equaliser over everything in one section (not one instrument).
struct SectionBand {
    int section;
    FilterKind kind;
    double frequencyHz;
    double gainDb;
    double q;  // the peaking filter's width; the shelves ignore it
};

struct Score {
    std::span<const Section> sections;
    std::span<const Instrument> instruments;
    std::span<const Line> lines;
    std::span<const DrumLine> drums;
    std::span<const Swell> swells;
    int drumInstrument;      // the row of `instruments` that plays DrumLines
    double fadeFromSeconds;  // where the master fade to silence begins,
    double silentFromSeconds;  // where it reaches silence
    double lengthSeconds;    // the rendered length, silence at the end included
    std::span<const SectionBand> tone;
};

// The show's piece.
const Score& pieceScore();
