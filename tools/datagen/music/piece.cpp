// The show's music, written to its parts: a swell under the logo (0-7 s); beat and bass under
// the three dart formations (7-17, 17-27, 27-37 s) with a build that lands on the ring at 37 s;
// the main theme over the spinning ring (37-65 s); a pastoral 6/8 for the flight over the land
// (65-100 s); a calm piano outro under the credits that has died away by 168 s.
#include "sequencer/show_timeline.h"
#include "tools/datagen/music/score.h"

namespace {

// The moments of the show the music turns on, in show seconds.
constexpr double dartsFrom = partStartShowMs(orbitRow) / 1000.0;
constexpr double ringFrom = ringEntranceShowMs / 1000.0;
constexpr double woodsFrom = partStartShowMs(flythroughRow) / 1000.0;
constexpr double creditsFrom = partStartShowMs(creditsRow) / 1000.0;

enum SectionId { logo, darts, ring, woods, credits };

static const Section sections[] = {
    // name     start        bpm  beats steps bars  chords, one per bar
    {"logo",    0.0,         120,     7,    4,    2, "Dm Dm"},
    {"darts",   dartsFrom,   120,     4,    4,   15, "Dm Bb F C A  Dm Bb F C A  Dm Bb F C A"},
    {"ring",    ringFrom,    120,     4,    4,   14, "Dm Bb F C  Dm Bb C A  Gm Bb C A  Dm Dm"},
    {"woods",   woodsFrom,   144,     6,    2,   14, "D G  D G Bm A  G D Em A  D G A D"},
    {"credits", creditsFrom,  80,     4,    4,   22, "G C  G D Em C  G D C D  Em C G D  Em C Am D  G C G G"},
};

enum InstrumentId {
    strings, softStrings, pad, choir, bass, arp, horn, brass, timpani, celesta, drums,
    flute, oboe, clarinet, pizzicato, harp, guitar, cello, piano
};

static const Instrument instruments[] = {
    // Kick, bass and cello sit in the centre; the mix makes everything below 250 Hz mono anyway.
    // The soundfont's strings, choir and piano are recorded wide, their channels nearly unrelated,
    // so a mono fold-down would lose 3 dB of them; they are narrowed.
    // name            channel program volume pan reverb width
    {"strings",              0,     48,   100,  64,    70,  0.5},
    {"soft strings",         1,     49,    95,  56,    75,  0.5},
    {"space pad",            2,     91,    80,  64,    70,  1.0},
    {"choir",                3,     52,    85,  72,    85,  0.5},
    {"synth bass",           4,     39,   100,  64,    10,  1.0},
    {"saw arpeggio",         5,     81,    85,  48,    55,  1.0},
    {"horn",                 6,     60,   115,  60,    60,  1.0},
    {"brass",                7,     61,    95,  70,    60,  1.0},
    {"timpani",              8,     47,   105,  64,    60,  1.0},
    {"celesta",             10,      8,    95,  84,    85,  1.0},
    {"drum kit",             9,      0,    95,  64,    30,  1.0},
    {"flute",               11,     73,   100,  74,    65,  1.0},
    {"oboe",                12,     68,    92,  50,    65,  1.0},
    {"clarinet",            13,     71,    85,  84,    65,  1.0},
    {"pizzicato",           14,     45,    95,  48,    55,  1.0},
    {"harp",                15,     46,    95,  84,    65,  1.0},
    {"nylon guitar",        16,     24,    85,  40,    50,  1.0},
    {"cello",               17,     42,    90,  64,    60,  1.0},
    {"piano",               18,      0,   115,  64,    60,  0.5},
};

static const Line lines[] = {
    // section bar bars instrument  vel oct  notes
    // Logo: a D minor chord out of silence that grows into the beat, a celesta figure as the
    // picture appears, a timpani roll on the dominant into the beat. The choir's added ninth sits
    // an octave above the celesta's F5, not against it.
    {logo,      0,  2, strings,      90, 0, "D2/A2/D3/A3/D4/F4:56"},
    {logo,      0,  2, choir,        75, 0, "A4/D5/E6:56"},
    {logo,      0,  2, celesta,      80, 0, "r:12 D6:4 A5 F5 E5 D5:8 F5:4 E5 C5 D5:8"},
    {logo,      1,  1, timpani,      90, 0, "r:16 A2:1*12"},
    // Dart formations: five-bar phrases over i-VI-III-VII-V.
    {darts,     0, 15, pad,          72, 0, "D4/F4/A4:16 D4/F4/Bb4 C4/F4/A4 C4/E4/G4 C#4/E4/A4"},
    {darts,     0,  5, bass,        100, 2, "1:2 1 8 1 1 1 8 1"},
    {darts,     5,  8, bass,        105, 2, "1:2 1 8 1 1:1 1 5:2 8 1"},
    {darts,     0,  5, arp,          55, 3, "1:1 5 8 5 10 5 8 5"},
    {darts,     5,  8, arp,          70, 3, "1:1 5 8 5 10 5 8 5"},
    {darts,    10,  3, strings,      80, 0, "A4:8 F4:4 D5 D5:8 C5:4 Bb4 A4:8 C5:4 F5"},
    // The build: bass and beat drop out, the strings climb to the theme's first note.
    {darts,    13,  1, strings,      90, 0, "C4:2 D4 E4 F4 G4 A4 Bb4 C5"},
    {darts,    14,  1, strings,     100, 0, "C#5:2 D5 E5 F5 G5 A5 Bb5 C#6"},
    {darts,    14,  1, timpani,     100, 0, "A2:1*16"},
    // Ring: the theme on the horn, doubled an octave up by the strings from bar 4.
    {ring,      0,  1, brass,       115, 0, "D3/A3/D4/F4:4"},
    {ring,      0,  4, horn,        100, 0, "D4:6 E4:2 F4:4 A4 Bb4:6 A4:2 F4:4 D4 C4:6 D4:2 F4:4 A4 G4:12 E4:4"},
    {ring,      4,  4, horn,        105, 0, "D4:6 E4:2 F4:4 A4 D5:6 C5:2 Bb4:4 A4 G4:6 A4:2 Bb4:4 G4 A4:8 E4:4 C#4"},
    {ring,      8,  4, horn,        110, 0, "Bb4:4 A4 G4 D4 F4:6 G4:2 A4:4 Bb4 C5:6 Bb4:2 A4:4 G4 A4:6 G4:2 E4:4 C#4"},
    {ring,     12,  1, horn,        105, 0, "D4:16"},
    {ring,      0,  4, strings,      80, 3, "1/5:16"},
    {ring,      4,  4, strings,      85, 0, "D5:6 E5:2 F5:4 A5 D6:6 C6:2 Bb5:4 A5 G5:6 A5:2 Bb5:4 G5 A5:8 E5:4 C#5"},
    {ring,      8,  4, strings,      90, 0, "Bb5:4 A5 G5 D5 F5:6 G5:2 A5:4 Bb5 C6:6 Bb5:2 A5:4 G5 A5:6 G5:2 E5:4 C#5"},
    {ring,     12,  2, strings,      90, 0, "D3/A3/D4/F4/A4/D5:32"},
    {ring,      8,  4, brass,        85, 3, "1/3/5:8"},
    {ring,     12,  1, brass,       110, 0, "D3/A3/D4/F4:8"},
    {ring,      0, 12, bass,        105, 2, "1:2 1 8 1 1:1 1 5:2 8 1"},
    {ring,     12,  1, bass,        105, 2, "1:12"},
    // A harp pickup on the dominant carries the ring's last chord into the 6/8.
    {ring,     13,  1, harp,         90, 0, "r:8 A3:2 C#4 E4 A4"},
    {ring,      0, 12, pad,          72, 0, "D4/F4/A4:16 D4/F4/Bb4 C4/F4/A4 C4/E4/G4 D4/F4/A4 D4/F4/Bb4 C4/E4/G4 C#4/E4/A4 D4/G4/Bb4 D4/F4/Bb4 C4/E4/G4 C#4/E4/A4"},
    {ring,     12,  2, pad,          72, 0, "D4/F4/A4:32"},
    {ring,      0, 12, arp,          62, 3, "1:1 5 8 5 10 5 8 5"},
    {ring,      0,  1, timpani,     120, 0, "D2:4"},
    {ring,      4,  1, timpani,     110, 0, "D2:4"},
    {ring,      8,  1, timpani,     110, 0, "G2:4"},
    {ring,     12,  1, timpani,     120, 0, "D2:4"},
    // Woods: D major in 6/8; harp and pizzicato under flute, then oboe and clarinet, then both.
    {woods,     0, 14, harp,         78, 3, "1:2 5 8 10 8 5"},
    {woods,     0, 14, cello,        70, 2, "1:12"},
    {woods,     0, 14, softStrings,  62, 3, "1/5/10:12"},
    {woods,     2, 12, pizzicato,    80, 3, "1:2 r 5 8 r 5"},
    {woods,     6,  8, guitar,       58, 3, "1/5/8/10:6 5/8/10"},
    {woods,     2,  4, flute,        92, 0, "A5:4 F#5:2 D5:4 E5:2 G5:4 B5:2 A5:4 G5:2 F#5:4 D5:2 B4:4 C#5:2 C#5:4 E5:2 A5:6"},
    {woods,     6,  4, oboe,         88, 0, "B4:6 D5:4 B4:2 A4:4 F#4:2 A4:4 D5:2 G5:4 F#5:2 E5:4 B4:2 C#5:6 E5"},
    {woods,     6,  4, clarinet,     70, 0, "D4:24 E4"},
    {woods,    10,  4, flute,        95, 0, "F#5:4 A5:2 D6:4 A5:2 B5:4 A5:2 G5:4 D5:2 E5:4 F#5:2 G5:4 C#5:2 D5:12"},
    {woods,    10,  4, oboe,         90, 0, "D5:4 F#5:2 A5:4 F#5:2 G5:4 F#5:2 D5:4 B4:2 C#5:4 D5:2 E5:4 A4:2 A4:12"},
    // Credits: G major; piano alone, the flute's tune over strings, the piano's answer, thinning
    // to a last chord.
    // The strings and cello hold the ground under the piano from the first bar to the last chord.
    {credits,   0,  2, piano,        90, 3, "1:2 5 8 10 12 10 8 5"},
    {credits,   2,  8, piano,        78, 3, "1:2 5 8 10 12 10 8 5"},
    {credits,  10, 10, piano,        74, 2, "1:2 5 8 10 12 10 8 5"},
    {credits,  20,  2, piano,        76, 2, "1/5/8/10/12:32"},
    {credits,   2,  4, flute,        95, 0, "B5:6 A5:2 G5:4 D5 F#5:6 E5:2 D5:8 E5:4 G5 B5:6 A5:2 G5:12 E5:4"},
    {credits,   6,  4, flute,        95, 0, "B5:6 A5:2 G5:4 B5 A5:6 F#5:2 D5:8 E5:4 G5 C6:6 B5:2 A5:16"},
    {credits,  10,  4, piano,        92, 0, "G5:6 F#5:2 E5:4 B4 C5:6 D5:2 E5:8 D5:6 B4:2 G4:4 B4 A4:12 F#4:4"},
    {credits,  14,  5, piano,        90, 0, "G4:6 A4:2 B4:4 E5 E5:6 D5:2 C5:8 C5:6 B4:2 A4:4 E5 D5:8 C5:4 A4 B4:16"},
    {credits,   0, 20, softStrings,  72, 3, "1/5/10:16"},
    {credits,   0, 20, cello,        80, 2, "1:16"},
    {credits,   6,  4, harp,         70, 4, "8:4 5 3 1"},
    {credits,   2, 18, pad,          70, 3, "1/5/10:16"},
    {credits,  20,  2, pad,          70, 3, "1/5/10:32"},
};

// General MIDI drum keys.
enum DrumKey {
    kick = 36, snare = 38, clap = 39, closedHat = 42, openHat = 46, crash = 49, crash2 = 57,
    maracas = 70, triangle = 81
};

static const DrumLine drumLines[] = {
    // section bar bars key        hits, one per step
    {darts,     0,  1, crash,     "9..............."},
    {darts,     0, 13, kick,      "8...8...8...8..."},
    {darts,     0,  5, closedHat, "..6...6...6...6."},
    {darts,     4,  1, snare,     "............5678"},
    {darts,     5,  1, crash,     "9..............."},
    {darts,     5,  8, clap,      "....8.......8..."},
    {darts,     5,  5, closedHat, "6.4.6.4.6.4.6.4."},
    {darts,     9,  1, snare,     "........56567878"},
    {darts,    10,  1, crash,     "9..............."},
    {darts,    10,  3, closedHat, "63.363.363.363.3"},
    {darts,    10,  3, openHat,   "..5...5...5...5."},
    {darts,    10,  3, snare,     "....8.......8..."},
    {darts,    13,  1, snare,     "3.3.4.4.5.5.6.6."},
    {darts,    14,  1, snare,     "5566667777888999"},
    {ring,      0,  1, crash,     "9..............."},
    {ring,      0,  1, crash2,    "9..............."},
    {ring,      0, 12, kick,      "8...8...8...8..."},
    {ring,      0,  7, snare,     "....8.......8..."},
    {ring,      7,  1, snare,     "....8.......8677"},
    {ring,      8,  3, snare,     "....8.......8..."},
    {ring,     11,  1, snare,     "....8...66778899"},
    {ring,      0, 12, closedHat, "63.363.363.363.3"},
    {ring,      0, 12, openHat,   "..5...5...5...5."},
    {ring,      4,  1, crash,     "9..............."},
    {ring,      8,  1, crash,     "9..............."},
    {ring,      8,  1, crash2,    "9..............."},
    {ring,     12,  1, crash,     "9..............."},
    {ring,     12,  1, crash2,    "9..............."},
    {ring,     12,  1, kick,      "9..............."},
    {woods,     2,  1, triangle,  "5..........."},
    {woods,     6,  1, triangle,  "5..........."},
    {woods,     6,  7, maracas,   "4.3.3.4.3.3."},
    {woods,    10,  1, triangle,  "5..........."},
};

static const Swell swells[] = {
    // from       to           instrument   from  to
    {0.0,        2.5,         strings,        0,  60},  // the logo fades in
    {0.0,        2.5,         choir,          0,  60},
    {2.5,        dartsFrom,   strings,       60, 100},  // and grows into the beat
    {2.5,        dartsFrom,   choir,         60, 100},
    {5.5,        dartsFrom,   timpani,       40, 127},
    {26.0,       26.0,        strings,      127, 127},
    {33.0,       ringFrom,    strings,       80, 127},  // the build
    {35.0,       ringFrom,    timpani,       50, 127},
    {ringFrom,   ringFrom,    drums,        105, 105},  // the ring rides on the theme, not on the beat
    {ringFrom,   ringFrom,    bass,         105, 105},
    {ringFrom,   ringFrom,    pad,          105, 105},
    {ringFrom,   ringFrom,    brass,        110, 110},
    {62.0,       64.9,        strings,      127,  60},  // the ring backs away, its chord ringing into the 6/8
    {62.0,       64.9,        pad,          105,  40},
    {woodsFrom,  woodsFrom,   drums,        127, 127},
    {woodsFrom,  woodsFrom,   bass,         127, 127},
    {woodsFrom,  woodsFrom,   brass,        127, 127},
    {90.0,       90.0,        pad,          127, 127},
    {160.0,      166.0,       pad,          127,   0},  // the last chord dies away
    {161.0,      166.0,       piano,        127,   0},
};

static const SectionBand tone[] = {
    // section  kind             Hz  gain dB  q
    {darts,    lowShelfFilter,  200,    -5.0, 0},    // the bass and kick boom in a bare texture
    {darts,    highShelfFilter, 2500,    6.0, 0},    // and the hats and arpeggio sit too far back
    {ring,     lowShelfFilter,  150,    -2.0, 0},
    {ring,     peakingFilter,   500,    -4.0, 1.0},  // horn, brass and pad crowd the low mids
    {ring,     highShelfFilter, 3000,    4.0, 0},
    {woods,    highShelfFilter, 3000,    8.0, 0},    // harp, flute and strings sound dull
    {woods,    lowShelfFilter,  150,     4.0, 0},    // some ground under the cello
    {credits,  highShelfFilter, 3500,    7.0, 0},
};

static const Score score = {sections, instruments, lines, drumLines, swells, drums,
                           166.0, 167.5, 170.0, tone};

}  // namespace

const Score& pieceScore() { return score; }
