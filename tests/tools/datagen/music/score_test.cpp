// The music's notation and sequencer: keys, chord degrees and tokens as written, rows placed on
// their steps, malformed rows refused, and the piece's sections on the show's part boundaries.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "sequencer/show_timeline.h"
#include "tools/datagen/music/notation.h"
#include "tools/datagen/music/score.h"
#include "tools/datagen/music/sequence.h"

namespace {

// Sample positions in these tests are seconds × rate, rounded. For example, 2 s is sample 88200.
constexpr int rate = 44100;

TEST(MusicNotation, KeysFollowScientificPitch) {
    // C4 is 60 and A4 is 69. A sharp or flat may cross the octave number: Cb4 is 59, one below C4,
    // and B#3 is 60, the same key as C4.
    const std::pair<const char*, int> cases[] = {
        {"C4", 60}, {"A4", 69}, {"F#3", 54}, {"Bb1", 34}, {"Cb4", 59}, {"B#3", 60}, {"A0", 21},
    };
    for (const auto& [text, expected] : cases) {
        int key = -1;
        EXPECT_EQ(parseKey(text, key), 1) << text;
        EXPECT_EQ(key, expected) << text;
    }
    // Refused: an unknown letter, a missing octave, a missing letter, an unknown accidental, G#9
    // (G9 is already 127, so G#9 would be 128), and the empty string.
    for (const char* bad : {"H4", "C", "4", "Dx4", "G#9", ""}) {
        int key = -1;
        EXPECT_EQ(parseKey(bad, key), 0) << "expected \"" << bad << "\" to be refused";
    }
}

TEST(MusicNotation, DegreesFollowTheChord) {
    struct Case {
        const char* chord;
        int degree;
        int octave;
        int key;
    };
    // Degree 1 is the chord's root in the given octave, as with Dm in octave 2, where D2 is 38.
    // Degrees 8, 10 and 12 repeat 1, 3 and 5 one octave up, and -5 is 5 one octave down (45 - 12 =
    // 33). A7 takes its minor seventh (57 + 10 = 67), and Cmaj7 its major seventh (60 + 11 = 71).
    // Esus4's 3 is the fourth (64 + 5 = 69). On a plain G triad, 7 lands on 67, an octave above
    // G3's 55.
    const Case cases[] = {
        {"Dm",   1, 2, 38}, {"Dm",  3, 2, 41}, {"Dm",   5, 2, 45}, {"Dm",  8, 2, 50},
        {"Dm",  10, 2, 53}, {"Dm", -5, 2, 33}, {"A7",   7, 3, 67}, {"Bb",  3, 3, 62},
        {"Cmaj7", 7, 4, 71}, {"G",  7, 3, 67}, {"Esus4", 3, 4, 69}, {"F#m", 12, 3, 73},
    };
    for (const Case& c : cases) {
        Chord chord{};
        ASSERT_EQ(parseChord(c.chord, chord), 1) << c.chord;
        EXPECT_EQ(degreeKey(chord, c.degree, c.octave), c.key)
            << "degree " << c.degree << " of " << c.chord << " in octave " << c.octave;
    }
    Chord chord{};
    // A spelled-out "min" suffix is refused, and so is a chord with no root.
    EXPECT_EQ(parseChord("Dmin", chord), 0);
    EXPECT_EQ(parseChord("m", chord), 0);
}

TEST(MusicNotation, TokensGiveStepsLengthsAndStacks) {
    std::vector<WrittenNote> notes;
    int length = 0;
    // Traced through the tokens: D4:2 sits at step 0. F#4 inherits length 2 and sits at step 2.
    // The rest "r" takes steps 4 and 5 and makes no note. "Bb3/-1:4" stacks key 58 and chord
    // degree -1 on step 6 for 4 steps. "C5:1*3" repeats at steps 10, 11 and 12, so the total
    // length is 13. The double space is tolerated.
    ASSERT_EQ(parseNotes("D4:2 F#4 r Bb3/-1:4  C5:1*3", notes, length), 1);
    const WrittenNote expected[] = {
        {0, 2, false, 62}, {2, 2, false, 66}, {6, 4, false, 58}, {6, 4, true, -1},
        {10, 1, false, 72}, {11, 1, false, 72}, {12, 1, false, 72},
    };
    ASSERT_EQ(notes.size(), std::size(expected));
    for (size_t i = 0; i < notes.size(); ++i) {
        EXPECT_EQ(notes[i].step, expected[i].step) << "note " << i;
        EXPECT_EQ(notes[i].length, expected[i].length) << "note " << i;
        EXPECT_EQ(notes[i].isDegree, expected[i].isDegree) << "note " << i;
        EXPECT_EQ(notes[i].value, expected[i].value) << "note " << i;
    }
    EXPECT_EQ(length, 13);
    // Refused: a zero length, an unknown letter, a non-numeric repeat, degree 0, an empty stack
    // member, an empty text, and a repeat count of zero.
    for (const char* bad : {"D4:0", "Q4", "D4*x", "0", "D4/", "", "D4:2*0"}) {
        EXPECT_EQ(parseNotes(bad, notes, length), 0) << "expected \"" << bad << "\" to be refused";
    }
}

// A two-bar section at 2 s, 60 beats a minute, two steps a beat: one step is half a second.
const Section twoBars[] = {{"test", 2.0, 60, 4, 2, 2, "C G"}};
// In the sequencing test, notes from the first instrument come out on channel 0 and drums from the
// second on channel 9.
const Instrument twoInstruments[] = {{"lead", 0, 80, 100, 64, 0, 1.0},
                                     {"kit", 9, 0, 100, 64, 0, 1.0}};

Score fixture(std::span<const Line> lines, std::span<const DrumLine> drums,
              std::span<const Swell> swells) {
    // Builds a score around the given rows, so each test supplies only the rows it is about. The
    // lengthSeconds field can be overwritten afterwards, as the "late" case does.
    return Score{twoBars, twoInstruments, lines, drums, swells, 1, 10.0, 10.5, 11.0, {}};
}

// Keeps the events of one kind in their original order.
std::vector<MidiEvent> only(const std::vector<MidiEvent>& events, MidiKind kind) {
    std::vector<MidiEvent> kept;
    for (const MidiEvent& e : events) {
        if (e.kind == kind) kept.push_back(e);
    }
    return kept;
}

TEST(MusicSequence, LinesRepeatOverTheBarsChordsAndDrumsLandOnTheirSteps) {
    const Line lines[] = {{0, 0, 2, 0, 90, 4, "1:2 5"}};
    const DrumLine drums[] = {{0, 1, 1, 36, "9.5."}};
    std::vector<MidiEvent> events;
    ASSERT_EQ(sequenceScore(fixture(lines, drums, {}), rate, events), 1);

    const std::vector<MidiEvent> ons = only(events, midiNoteOn);
    // The line is two beats long and fills bar 0 over C and bar 1 over G; the drum line, four
    // steps long, fills bar 1.
    struct Expected {
        double seconds;
        int channel;
        int key;
        int velocity;
    };
    // Each bar is 8 steps, or 4 s. The 4-step line plays twice per bar. Over C, degrees 1 and 5
    // give 60 and 67; over G they give 67 and 74. The drum hits "9" and "5" fall on steps 0 and 2
    // of each 4-step pattern, one second apart. In these figures they come out at velocities 126
    // and 70, which is 14 per digit.
    const Expected expected[] = {
        {2.0, 0, 60, 90}, {3.0, 0, 67, 90}, {4.0, 0, 60, 90}, {5.0, 0, 67, 90},
        {6.0, 0, 67, 90}, {6.0, 9, 36, 126}, {7.0, 0, 74, 90}, {7.0, 9, 36, 70},
        {8.0, 0, 67, 90}, {8.0, 9, 36, 126}, {9.0, 0, 74, 90}, {9.0, 9, 36, 70},
    };
    ASSERT_EQ(ons.size(), std::size(expected));
    for (const Expected& x : expected) {
        const int64_t sample = std::llround(x.seconds * rate);
        bool found = false;
        for (const MidiEvent& e : ons) {
            // Searches all the note-ons, so the test does not depend on the order in which events
            // were emitted.
            found = found || (e.sample == sample && e.channel == x.channel && e.data1 == x.key &&
                              e.data2 == x.velocity);
        }
        EXPECT_TRUE(found) << "expected key " << x.key << " on channel " << x.channel << " at "
                           << x.seconds << " s with velocity " << x.velocity;
    }
    // Each line note lasts its written two steps: one second.
    for (const MidiEvent& off : only(events, midiNoteOff)) {
        if (off.channel == 0) {
            // Every lead note starts on a whole second and lasts exactly 1 s, so its note-off also
            // falls on a multiple of the rate.
            EXPECT_EQ(off.sample % rate, 0) << "note-off between the beats";
        }
    }
}

TEST(MusicSequence, SwellsRampTheExpressionOneStepAtATime) {
    const Swell swells[] = {{3.0, 4.0, 0, 0, 127}};
    std::vector<MidiEvent> events;
    ASSERT_EQ(sequenceScore(fixture({}, {}, swells), rate, events), 1);
    std::vector<MidiEvent> ramp;
    for (const MidiEvent& e : only(events, midiControl)) {
        // Controller 11 is MIDI expression. Events at sample 0 are excluded so that only the ramp
        // itself is counted.
        if (e.channel == 0 && e.data1 == 11 && e.sample > 0) ramp.push_back(e);
    }
    // 0 to 127 in steps of one gives 128 events, the first at 3 s, the last at 4 s, with positions
    // strictly increasing.
    ASSERT_EQ(ramp.size(), 128u);
    EXPECT_EQ(ramp.front().data2, 0);
    EXPECT_EQ(ramp.front().sample, 3 * rate);
    EXPECT_EQ(ramp.back().data2, 127);
    EXPECT_EQ(ramp.back().sample, 4 * rate);
    for (size_t i = 1; i < ramp.size(); ++i) {
        EXPECT_EQ(ramp[i].data2, ramp[i - 1].data2 + 1);
        EXPECT_GT(ramp[i].sample, ramp[i - 1].sample);
    }
}

TEST(MusicSequence, MalformedRowsAreRefused) {
    struct Case {
        const char* why;
        Line line;
    };
    // Each case breaks one field of an otherwise valid row. The labels show the roles: the first
    // field picks the section, the second the starting bar (bar 1 plus 2 bars overruns a two-bar
    // section), the fourth the instrument, the fifth the velocity, and the sixth the octave
    // (degree 15 in octave 10 goes above key 127).
    const Case cases[] = {
        {"unknown token",          {0, 0, 1, 0, 90, 4, "D4 Z9"}},
        {"past the section's end", {0, 1, 2, 0, 90, 4, "D4"}},
        {"no such section",        {1, 0, 1, 0, 90, 4, "D4"}},
        {"no such instrument",     {0, 0, 1, 5, 90, 4, "D4"}},
        {"velocity 0",             {0, 0, 1, 0, 0, 4, "D4"}},
        {"key above 127",          {0, 0, 1, 0, 90, 10, "15"}},
    };
    for (const Case& c : cases) {
        std::vector<MidiEvent> events;
        EXPECT_EQ(sequenceScore(fixture({&c.line, 1}, {}, {}), rate, events), 0) << c.why;
    }
    const DrumLine badHit[] = {{0, 0, 1, 36, "9.x."}};
    std::vector<MidiEvent> events;
    // 'x' is neither a digit nor the '.' rest used by the valid drum row above.
    EXPECT_EQ(sequenceScore(fixture({}, badHit, {}), rate, events), 0) << "hit 'x'";
    // "D4:8" lasts 8 steps, or 4 s. Over two bars the line repeats, starting at 2 s and again at 6
    // s.
    const Line lateLine[] = {{0, 0, 2, 0, 90, 4, "D4:8"}};
    Score late = fixture(lateLine, {}, {});
    late.lengthSeconds = 9.5;  // the note ends at 10 s
    EXPECT_EQ(sequenceScore(late, rate, events), 0) << "a note past the end";
}

TEST(MusicPiece, SectionsStartOnTheShowsPartBoundaries) {
    const Score& score = pieceScore();
    // Show time of each part's start, and the ring's entrance within the orbit part.
    std::vector<double> boundaries;
    // One boundary per part start, plus the ring's entrance.
    for (int row = 0; row < partCount; ++row) boundaries.push_back(partStartShowMs(row) / 1000.0);
    boundaries.push_back(ringEntranceShowMs / 1000.0);
    const double showEnd = showLengthMs() / 1000.0;

    for (double boundary : boundaries) {
        bool found = false;
        // A section may start up to 0.5 s away from a boundary.
        for (const Section& s : score.sections) found = found || std::fabs(s.startSeconds - boundary) <= 0.5;
        EXPECT_TRUE(found) << "no section starts within 0.5 s of " << boundary << " s";
    }
    for (size_t i = 0; i < score.sections.size(); ++i) {
        const Section& s = score.sections[i];
        // Bars × beats per bar × 60 / tempo. For example, 8 bars of 4 beats at 120 beats a minute
        // last 16 s.
        const double end = s.startSeconds + s.bars * s.beatsPerBar * 60.0 / s.beatsPerMinute;
        const double next =
            i + 1 < score.sections.size() ? score.sections[i + 1].startSeconds : showEnd;
        // Every section but the last must end within 0.5 s of the next one's start. The last may
        // end early but not past the show.
        if (i + 1 < score.sections.size()) {
            EXPECT_NEAR(end, next, 0.5) << s.name << " does not end where the next begins";
        } else {
            EXPECT_LE(end, next) << s.name << " outlasts the show";
        }
    }
    EXPECT_LE(score.silentFromSeconds, showEnd + 1.0);
    EXPECT_NEAR(score.lengthSeconds, 170.0, 2.0);
}

TEST(MusicPiece, EveryNoteEndsBeforeTheMusicFallsSilent) {
    const Score& score = pieceScore();
    std::vector<MidiEvent> events;
    ASSERT_EQ(sequenceScore(score, rate, events), 1);
    std::map<std::pair<int, int>, int> sounding;
    int notes = 0;
    for (const MidiEvent& e : events) {
        if (e.kind == midiNoteOn) {
            // Counts per channel and key: each note-on adds one and each note-off takes one away.
            // Any non-zero count left over is a note that never ended, or one ended twice.
            ++sounding[{e.channel, e.data1}];
            ++notes;
        } else if (e.kind == midiNoteOff) {
            --sounding[{e.channel, e.data1}];
        }
    }
    EXPECT_GT(notes, 1000);
    for (const auto& [note, count] : sounding) {
        EXPECT_EQ(count, 0) << "channel " << note.first << " key " << note.second;
    }
    // Uses the last event in the vector, so this relies on sequenceScore returning its events in
    // time order.
    EXPECT_LT(events.back().sample, std::llround(score.silentFromSeconds * rate));
}

}  // namespace
