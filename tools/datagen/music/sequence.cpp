/*
 * Turns a Score into a flat list of MIDI events timed in samples. sequenceScore first builds one
 * SectionGrid per section with its parsed chords, then emits each instrument's set-up at sample 0.
 * It places note lines, drum lines and swells through the helpers below, and finally sorts the
 * events into sending order. Any failed check prints the offending row and returns 0 at once,
 * leaving events partly filled.
 */
#include "tools/datagen/music/sequence.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/datagen/music/notation.h"

namespace {

enum Controller { ccVolume = 7, ccPan = 10, ccExpression = 11, ccReverb = 91 };

// A section's step grid: chords holds one chord per bar, looked up by step / stepsPerBar; section
// points into the score's own table.
struct SectionGrid {
    const Section* section;
    std::vector<Chord> chords;
    int stepsPerBar;
};

// One step lasts 60 / (bpm * stepsPerBeat) seconds: at 120 bpm and 4 steps per beat, step 16 falls
// 2 s after the section's start, 96000 samples after it at 48000 Hz.
int64_t stepSample(const SectionGrid& grid, int step, int sampleRate) {
    const Section& s = *grid.section;
    const double seconds = s.startSeconds + step * 60.0 / (s.beatsPerMinute * s.stepsPerBeat);
    return std::llround(seconds * sampleRate);
}

int64_t secondsSample(double seconds, int sampleRate) {
    return std::llround(seconds * sampleRate);
}

void addNote(std::vector<MidiEvent>& events, int64_t on, int64_t off, int channel, int key,
             int velocity) {
    events.push_back({on, midiNoteOn, channel, key, velocity});
    events.push_back({off, midiNoteOff, channel, key, 0});
}

int placeLine(const Line& line, const SectionGrid& grid, const Instrument& instrument,
              int sampleRate, std::vector<MidiEvent>& events) {
    std::vector<WrittenNote> notes;
    int length = 0;
    if (!parseNotes(line.notes, notes, length)) return 0;
    const int first = line.bar * grid.stepsPerBar;
    const int end = first + line.bars * grid.stepsPerBar;
    // The written pattern repeats every length steps from the line's first bar. Because notes come
    // in step order, the first one at or past end ends the pass, and each note-off is clipped to
    // end so nothing sounds past the line's last bar.
    for (int start = first; start < end; start += length) {
        for (const WrittenNote& note : notes) {
            const int step = start + note.step;
            if (step >= end) break;
            // A degree takes the chord of the bar its note starts in, even when it is held into
            // the next bar.
            const int key = note.isDegree ? degreeKey(grid.chords[step / grid.stepsPerBar],
                                                      note.value, line.octave)
                                          : note.value;
            if (key < 0 || key > 127) return 0;
            addNote(events, stepSample(grid, step, sampleRate),
                    stepSample(grid, std::min(step + note.length, end), sampleRate),
                    instrument.channel, key, line.velocity);
        }
    }
    return 1;
}

int placeDrums(const DrumLine& line, const SectionGrid& grid, int channel, int sampleRate,
               std::vector<MidiEvent>& events) {
    const std::string_view hits = line.hits;
    // An empty pattern is refused before the modulo below would divide by zero.
    if (hits.empty()) return 0;
    const int first = line.bar * grid.stepsPerBar;
    const int end = first + line.bars * grid.stepsPerBar;
    for (int step = first; step < end; ++step) {
        const char hit = hits[(step - first) % hits.size()];
        if (hit == '.') continue;
        if (hit < '1' || hit > '9') return 0;
        // Each hit lasts one step; digit 9 gives velocity 126.
        addNote(events, stepSample(grid, step, sampleRate), stepSample(grid, step + 1, sampleRate),
                channel, line.key, 14 * (hit - '0'));
    }
    return 1;
}

void placeSwell(const Swell& swell, int channel, int sampleRate, std::vector<MidiEvent>& events) {
    // One controller event per unit of change, spread evenly in time: 0 to 60 over 0 to 2.5 s
    // gives 61 events, value i at 2.5 * i / 60 s. Equal values give a single event at fromSeconds.
    const int steps = std::abs(swell.toValue - swell.fromValue);
    const int direction = swell.toValue > swell.fromValue ? 1 : -1;
    for (int i = 0; i <= steps; ++i) {
        const double at = steps == 0 ? swell.fromSeconds
                                     : swell.fromSeconds +
                                           (swell.toSeconds - swell.fromSeconds) * i / steps;
        events.push_back({secondsSample(at, sampleRate), midiControl, channel, ccExpression,
                          swell.fromValue + direction * i});
    }
}

int inRange(int value, int low, int high) { return value >= low && value <= high; }

}  // namespace

int sequenceScore(const Score& score, int sampleRate, std::vector<MidiEvent>& events) {
    events.clear();
    std::vector<SectionGrid> grids;
    for (const Section& section : score.sections) {
        // 4/4 with 4 steps per beat gives 16 steps per bar; 6/8 with 2 gives 12.
        SectionGrid grid{&section, {}, section.beatsPerBar * section.stepsPerBeat};
        // Exactly one chord per bar, so every step inside the section finds a chord.
        if (!parseChords(section.chords, grid.chords) ||
            static_cast<int>(grid.chords.size()) != section.bars) {
            std::fprintf(stderr, "music: section %s: chords do not match its bars\n", section.name);
            return 0;
        }
        grids.push_back(grid);
    }
    const int instrumentCount = static_cast<int>(score.instruments.size());
    for (const Instrument& instrument : score.instruments) {
        // Channel 9 is the drum kit and takes no program change.
        if (instrument.channel != 9) {
            events.push_back({0, midiProgram, instrument.channel, instrument.program, 0});
        }
        // Expression starts at 127 on every channel, the value the swells ramp from.
        const int controls[4][2] = {{ccVolume, instrument.volume}, {ccPan, instrument.pan},
                                    {ccReverb, instrument.reverb}, {ccExpression, 127}};
        for (const auto& control : controls) {
            events.push_back({0, midiControl, instrument.channel, control[0], control[1]});
        }
    }
    for (size_t i = 0; i < score.lines.size(); ++i) {
        const Line& line = score.lines[i];
        // The && chain short-circuits, so grids[line.section] is only read once section is in
        // range, and placeLine only runs for a line that fits inside its section.
        const bool placed =
            inRange(line.section, 0, static_cast<int>(grids.size()) - 1) &&
            inRange(line.instrument, 0, instrumentCount - 1) &&
            inRange(line.velocity, 1, 127) && line.bar >= 0 && line.bars >= 1 &&
            line.bar + line.bars <= grids[line.section].section->bars &&
            placeLine(line, grids[line.section], score.instruments[line.instrument], sampleRate,
                      events);
        if (!placed) {
            std::fprintf(stderr, "music: line %zu (\"%s\") is malformed\n", i, line.notes);
            return 0;
        }
    }
    // Every drum line plays on the channel of the drumInstrument row.
    const int drumChannel = score.instruments[score.drumInstrument].channel;
    for (size_t i = 0; i < score.drums.size(); ++i) {
        const DrumLine& line = score.drums[i];
        const bool placed = inRange(line.section, 0, static_cast<int>(grids.size()) - 1) &&
                            inRange(line.key, 0, 127) && line.bar >= 0 && line.bars >= 1 &&
                            line.bar + line.bars <= grids[line.section].section->bars &&
                            placeDrums(line, grids[line.section], drumChannel, sampleRate, events);
        if (!placed) {
            std::fprintf(stderr, "music: drum line %zu (\"%s\") is malformed\n", i, line.hits);
            return 0;
        }
    }
    for (const Swell& swell : score.swells) {
        if (!inRange(swell.instrument, 0, instrumentCount - 1) ||
            !inRange(swell.fromValue, 0, 127) || !inRange(swell.toValue, 0, 127) ||
            swell.toSeconds < swell.fromSeconds) {
            std::fprintf(stderr, "music: swell at %.2f s is malformed\n", swell.fromSeconds);
            return 0;
        }
        placeSwell(swell, score.instruments[swell.instrument].channel, sampleRate, events);
    }
    // Ties at one sample go by MidiKind order: set-up, then note-offs, then note-ons. stable_sort
    // keeps push order among equal kinds, so controller events landing on one sample stay in the
    // order they were added.
    std::stable_sort(events.begin(), events.end(), [](const MidiEvent& a, const MidiEvent& b) {
        return a.sample != b.sample ? a.sample < b.sample : a.kind < b.kind;
    });
    // After sorting, the last event is the latest, so checking it alone bounds every event by
    // lengthSeconds.
    if (!events.empty() && events.back().sample >= secondsSample(score.lengthSeconds, sampleRate)) {
        std::fprintf(stderr, "music: an event lies past the end of the piece\n");
        return 0;
    }
    return 1;
}
