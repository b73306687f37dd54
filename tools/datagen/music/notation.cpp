/*
 * Parses the score's text notation: pitch names into MIDI keys, chord symbols into a root and
 * intervals, and a line's tokens into WrittenNotes on a step grid, with readLetter and readNumber
 * as shared pieces. eachWord drives both parseNotes and parseChords and stops at the first word
 * its callback rejects. degreeKey resolves a degree against the chord of the bar it falls in.
 */
#include "tools/datagen/music/notation.h"

#include <algorithm>
#include <charconv>

namespace {

// Semitones above C of the note letters A to G.
static const int letterSemitones[7] = {9, 11, 0, 2, 4, 5, 7};

struct ChordQuality {
    const char* suffix;
    int third;
    int fifth;
    int seventh;
};

// Compared by exact equality with all of the symbol after the root, so "Dm7" finds "m7" and never
// "m".
static const ChordQuality chordQualities[] = {
    {"",     4, 7, 12},
    {"m",    3, 7, 12},
    {"7",    4, 7, 10},
    {"m7",   3, 7, 10},
    {"maj7", 4, 7, 11},
    {"sus4", 5, 7, 12},
    {"sus2", 2, 7, 12},
};

// Gives 1 only when all of text is one integer, a leading '-' allowed: "4" and "-1" pass, "" and
// "4x" give 0.
int readNumber(std::string_view text, int& value) {
    if (text.empty()) return 0;
    const char* end = text.data() + text.size();
    auto [next, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && next == end;
}

// Reads a letter and an optional accidental from the front of text into semitones above the
// octave's C (-1 for Cb, 12 for B#); returns the characters used, 0 when there is no letter.
size_t readLetter(std::string_view text, int& semitones) {
    if (text.empty() || text[0] < 'A' || text[0] > 'G') return 0;
    semitones = letterSemitones[text[0] - 'A'];
    if (text.size() > 1 && (text[1] == '#' || text[1] == 'b')) {
        semitones += text[1] == '#' ? 1 : -1;
        return 2;
    }
    return 1;
}

// One item of a chord token ("D4", "5", "-3", "r"); a rest leaves `notes` unchanged.
int readItem(std::string_view item, int step, int length, std::vector<WrittenNote>& notes) {
    if (item == "r") return 1;
    int value = 0;
    // A leading digit or '-' marks a chord degree, anything else a key. Degree 0 is refused, since
    // degreeKey counts degrees from 1.
    const bool isDegree = !item.empty() && (item[0] == '-' || (item[0] >= '0' && item[0] <= '9'));
    if (isDegree) {
        if (!readNumber(item, value) || value == 0) return 0;
    } else if (!parseKey(item, value)) {
        return 0;
    }
    notes.push_back({step, length, isDegree, value});
    return 1;
}

}  // namespace

int parseKey(std::string_view text, int& key) {
    int semitones = 0;
    const size_t used = readLetter(text, semitones);
    int octave = 0;
    if (used == 0 || !readNumber(text.substr(used), octave)) return 0;
    // D4: 12 * 5 + 2 = 62; "Cb-1" gives -1 and fails the range check.
    key = 12 * (octave + 1) + semitones;
    return key >= 0 && key <= 127;
}

int parseChord(std::string_view text, Chord& chord) {
    const size_t used = readLetter(text, chord.root);
    if (used == 0) return 0;
    // Folds readLetter's -1 (Cb) and 12 (B#) into 0..11.
    chord.root = (chord.root + 12) % 12;
    for (const ChordQuality& quality : chordQualities) {
        if (text.substr(used) == quality.suffix) {
            chord.third = quality.third;
            chord.fifth = quality.fifth;
            chord.seventh = quality.seventh;
            return 1;
        }
    }
    return 0;
}

// (magnitude - 1) % 7 picks the step within an octave and (magnitude - 1) / 7 the octaves above
// it; steps 2, 4 and 6 are fixed, while 3, 5 and 7 follow the chord. Dm (root 2, third 3), degree
// 10, octave 3: 48 + 2 + 3 + 12 = 65.
int degreeKey(const Chord& chord, int degree, int octave) {
    const int below = degree < 0 ? -12 : 0;
    const int magnitude = degree < 0 ? -degree : degree;
    const int octaves = (magnitude - 1) / 7;
    const int withinOctave[7] = {0, 2, chord.third, 5, chord.fifth, 9, chord.seventh};
    return 12 * (octave + 1) + chord.root + withinOctave[(magnitude - 1) % 7] + 12 * octaves +
           below;
}

// Calls take with each word of text (words are separated by spaces); 0 as soon as take gives 0.
template <typename Take>
int eachWord(std::string_view text, Take take) {
    size_t at = 0;
    while (at < text.size()) {
        if (text[at] == ' ') {
            ++at;
            continue;
        }
        const size_t end = std::min(text.find(' ', at), text.size());
        if (!take(text.substr(at, end - at))) return 0;
        at = end;
    }
    return 1;
}

int parseNotes(std::string_view text, std::vector<WrittenNote>& notes, int& lengthSteps) {
    notes.clear();
    int step = 0;
    int length = 1;
    const int parsed = eachWord(text, [&](std::string_view token) {
        int count = 1;
        const size_t star = token.find('*');
        // '*n' is split off before ':n', so "A2:1*12" works and "A2*12:1" fails because "12:1" is
        // no number.
        if (star != std::string_view::npos) {
            if (!readNumber(token.substr(star + 1), count) || count < 1) return 0;
            token = token.substr(0, star);
        }
        const size_t colon = token.find(':');
        if (colon != std::string_view::npos) {
            if (!readNumber(token.substr(colon + 1), length) || length < 1) return 0;
            token = token.substr(0, colon);
        }
        // Each repeat places every slash item at the same step, then moves on by the current
        // length, which persists across tokens. A rest takes its length but adds no note, so "r:16
        // A2:1*12" gives notes at steps 16 to 27 and lengthSteps 28.
        for (int i = 0; i < count; ++i) {
            std::string_view items = token;
            while (true) {
                const size_t slash = items.find('/');
                if (!readItem(items.substr(0, slash), step, length, notes)) return 0;
                if (slash == std::string_view::npos) break;
                items = items.substr(slash + 1);
            }
            step += length;
        }
        return 1;
    });
    lengthSteps = step;
    // Empty text leaves step at 0 and so fails.
    return parsed && step > 0;
}

int parseChords(std::string_view text, std::vector<Chord>& chords) {
    chords.clear();
    return eachWord(text, [&](std::string_view word) {
        Chord chord{};
        if (!parseChord(word, chord)) return 0;
        chords.push_back(chord);
        return 1;
    });
}
