// The generated music.mp3 as a player meets it, measured by ffmpeg: stream format and length,
// loudness and true peak, audible changes at the show's part boundaries, silence at the end,
// the mix and master section by section (DC, a mono low end, mono compatibility, even levels
// without holes, tonal balance against pink noise), and the same bytes from a second run of the
// generator with a limiter that only catches peaks. Each test prints its figures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "sequencer/show_timeline.h"
#include "support/scratch_dir.h"
#include "tools/datagen/generators.h"
#include "tools/datagen/music/ffmpeg_measure.h"
#include "tools/datagen/music/music.h"

namespace {

// Every test reads this one file except the last, which writes a second copy and compares its
// bytes with this one.
const std::string musicPath = std::string(VELLMORA_DATA_DIR) + "/music.mp3";

// The moments of the show the music turns on, in show seconds.
constexpr double orbitFrom = partStartShowMs(orbitRow) / 1000.0;
// The ring's entrance is not a part start, so it is kept as its own boundary next to the three
// part starts.
constexpr double ringFrom = ringEntranceShowMs / 1000.0;
constexpr double flightFrom = partStartShowMs(flythroughRow) / 1000.0;
constexpr double creditsFrom = partStartShowMs(creditsRow) / 1000.0;

std::string window(double fromSeconds, double seconds) {
    char text[64];
    std::snprintf(text, sizeof text, "-ss %.3f -t %.3f ", fromSeconds, seconds);
    return text + std::string("-i ") + shellQuoted(musicPath);
}

// Reads the whole file as raw bytes. A file that cannot be opened yields an empty vector, which is
// why the last test asserts that the generated file is not empty.
std::vector<unsigned char> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// ffprobe prints one "key=value" line per requested field. They are collected into a map, and each
// field is then checked on its own, so every mismatch is reported.
TEST(MusicFile, IsA44100HzStereoMp3Of170Seconds) {
    std::string log;
    ASSERT_EQ(runCommand("ffprobe -v error -show_entries stream=codec_name,sample_rate,channels,"
                         "bit_rate:format=duration -of default=noprint_wrappers=1 " +
                             shellQuoted(musicPath),
                         log),
              0)
        << log;
    std::map<std::string, std::string> fields;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        // Lines without '=' are skipped. If a key repeats, the last value wins.
        const size_t equals = line.find('=');
        if (equals != std::string::npos) fields[line.substr(0, equals)] = line.substr(equals + 1);
    }
    EXPECT_EQ(fields["codec_name"], "mp3");
    EXPECT_EQ(fields["sample_rate"], "44100");
    EXPECT_EQ(fields["channels"], "2");
    // A missing field reads as an empty string, and atof turns that into 0, so an absent bit rate
    // fails here instead of passing.
    EXPECT_GE(std::atof(fields["bit_rate"].c_str()), 160000.0);
    EXPECT_NEAR(std::atof(fields["duration"].c_str()), 170.0, 2.0);
}

TEST(MusicFile, IsLeveledToMinus14LufsWithTruePeaksBelowMinus1Dbtp) {
    Loudness loudness{};
    ASSERT_EQ(measureLoudness("-i " + shellQuoted(musicPath), loudness), 1);
    // Integrated loudness over the whole file must land within 1 LU of -14 LUFS, so anything from
    // -15 to -13 passes.
    EXPECT_NEAR(loudness.integratedLufs, -14.0, 1.0);
    EXPECT_LE(loudness.truePeakDbtp, -1.0);
}

// What distinguishes two stretches of music here: loudness, and the level of the lows, the
// middle and the highs.
struct Character {
    // Integrated loudness of the stretch in LUFS.
    double lufs;
    // RMS level per band in dB, indexed like bands below: 0 lows, 1 middle, 2 highs.
    double bandDb[3];
};

// ffmpeg filter chains that split the signal at 250 Hz and 2 kHz into the three bands of
// Character.
const char* const bands[3] = {"lowpass=f=250", "highpass=f=250,lowpass=f=2000", "highpass=f=2000"};

// Runs four ffmpeg measurements over the same window: one loudness pass and one RMS pass per band.
// It uses EXPECT rather than ASSERT because gtest's ASSERT only works in functions returning void.
// A failed measurement leaves its value at the zero set by value-initialisation.
Character characterOf(double fromSeconds, double seconds) {
    Character c{};
    Loudness loudness{};
    EXPECT_EQ(measureLoudness(window(fromSeconds, seconds), loudness), 1);
    c.lufs = loudness.integratedLufs;
    for (int b = 0; b < 3; ++b) {
        Levels levels{};
        EXPECT_EQ(measureLevels(window(fromSeconds, seconds), bands[b], levels), 1);
        c.bandDb[b] = levels.rmsDb;
    }
    return c;
}

TEST(MusicFile, ChangesAudiblyAtEachPartBoundary) {
    // The logo's end, the ring's entrance, the flight's start, the credits' start (show seconds).
    for (double boundary : {orbitFrom, ringFrom, flightFrom, creditsFrom}) {
        // Three seconds on each side of the boundary, so the two windows meet exactly at it.
        const Character before = characterOf(boundary - 3.0, 3.0);
        const Character after = characterOf(boundary, 3.0);
        double largestBandChange = 0;
        for (int b = 0; b < 3; ++b) {
            largestBandChange = std::fmax(largestBandChange,
                                          std::fabs(after.bandDb[b] - before.bandDb[b]));
        }
        const double loudnessChange = std::fabs(after.lufs - before.lufs);
        // Either change alone is enough. For example, if the lows go from -20 to -27 dB, that is a
        // 7 dB band change, and it passes even when the loudness stays put.
        EXPECT_TRUE(loudnessChange >= 3.0 || largestBandChange >= 6.0)
            << "at " << boundary << " s: loudness " << before.lufs << " -> " << after.lufs
            << " LUFS; lows " << before.bandDb[0] << " -> " << after.bandDb[0] << ", middle "
            << before.bandDb[1] << " -> " << after.bandDb[1] << ", highs " << before.bandDb[2]
            << " -> " << after.bandDb[2] << " dB";
    }
}

TEST(MusicFile, HasDiedAwayBy168Seconds) {
    Levels tail{};
    // This window runs past the end of a roughly 170 s file, so ffmpeg only measures the last
    // couple of seconds that exist. An empty filter string measures the full band.
    ASSERT_EQ(measureLevels(window(168.0, 10.0), "", tail), 1);
    EXPECT_LE(tail.peakDb, -60.0);
    // ...and is not silent just before: the outro still sounds at 160 s.
    Levels outro{};
    ASSERT_EQ(measureLevels(window(159.0, 1.0), "", outro), 1);
    // One second just before the tail must still carry an RMS level of at least -45 dB, so a file
    // that went quiet early fails here.
    EXPECT_GE(outro.rmsDb, -45.0);
}

// The piece's sections as the listener meets them; the credits up to the last fade.
struct Stretch {
    // Printed in each test's figures and attached to its failures.
    const char* name;
    double fromSeconds;
    double toSeconds;
};

// The five stretches join end to end, from 0 s to 161 s. The credits are cut at 161 s so that the
// final fade does not count against the level tests.
const Stretch stretches[] = {
    {"logo", 0.0, orbitFrom},          {"darts", orbitFrom, ringFrom},
    {"ring", ringFrom, flightFrom},    {"woods", flightFrom, creditsFrom},
    {"credits", creditsFrom, 161.0}};
// Must equal the credits stretch's end above. The hole and sink tests use it as their upper bound.
const double lastFadeSeconds = 161.0;

std::string window(const Stretch& stretch) {
    return window(stretch.fromSeconds, stretch.toSeconds - stretch.fromSeconds);
}

// An amplitude of 0 gives minus infinity, which passes any "at most" check in decibels.
double decibels(double amplitude) { return 20.0 * std::log10(amplitude); }
// Inverse of decibels. For example, amplitude(-6) ≈ 0.501.
double amplitude(double db) { return std::pow(10.0, db / 20.0); }

TEST(MusicFile, CarriesNoDcOffsetInAnySection) {
    for (const Stretch& stretch : stretches) {
        std::vector<ChannelLevels> channels;
        ASSERT_EQ(measureChannels(window(stretch), "", channels), 1);
        double worst = 0;
        // The worse of the two channels decides, and the sign of the offset is ignored.
        for (const ChannelLevels& c : channels) worst = std::fmax(worst, std::fabs(c.dcOffset));
        std::printf("DC offset %-8s %7.1f dBFS\n", stretch.name, decibels(worst));
        EXPECT_LE(decibels(worst), -50.0) << stretch.name;
    }
}

TEST(MusicFile, KeepsTheLowEndMonoInEverySection) {
    for (const Stretch& stretch : stretches) {
        // measurePhase writes a correlation-like figure here. The check below requires at least
        // 0.8 in every section.
        double phase = 0;
        // Two low-passes in a row: 24 dB per octave above 150 Hz.
        ASSERT_EQ(measurePhase(window(stretch), "lowpass=f=150,lowpass=f=150", phase), 1);
        std::printf("phase below 150 Hz %-8s %5.2f\n", stretch.name, phase);
        EXPECT_GE(phase, 0.8) << stretch.name;
    }
}

// One octave of one section: the levels of both channels and of their mono fold-down, (L+R)/2.
struct Octave {
    double centreHz;
    double leftDb, rightDb, monoDb;
    // amplitude(2·dB) is the power ratio 10^(dB/10). The powers of both channels are averaged and
    // turned back into dB. For example, left -20 and right -26 give powers 0.01 and 0.00251, a
    // mean of 0.00626, and about -22.0 dB.
    double stereoDb() const { return 10.0 * std::log10((amplitude(2 * leftDb) + amplitude(2 * rightDb)) / 2); }
    // What the fold-down loses against the channels' mean amplitude: nothing for a source
    // panned anywhere, 3 dB for unrelated channels, more for opposed ones.
    double foldDownLossDb() const {
        // Compares the mono level with the mean channel amplitude. For example, left and right at
        // -20 dB with mono at -23 dB give a loss of 3 dB. Identical channels give a mono of -20 dB
        // and a loss of 0.
        return decibels((amplitude(leftDb) + amplitude(rightDb)) / 2) - monoDb;
    }
};

// Eight octave bands from 63 Hz to 8 kHz, each measured through octaveBand in every section.
const double octaveCentresHz[] = {63, 125, 250, 500, 1000, 2000, 4000, 8000};
constexpr int octaveCount = 8;

// Measured once for all the tests that need it.
const std::vector<std::vector<Octave>>& sectionOctaves() {
    // Function-local static cache, filled on the first call and returned unchanged by every later
    // call.
    static std::vector<std::vector<Octave>> sections;
    if (!sections.empty()) return sections;
    for (const Stretch& stretch : stretches) {
        std::vector<Octave> octaves;
        for (double centre : octaveCentresHz) {
            std::vector<ChannelLevels> channels;
            // The pan filter makes three channels from the band-limited stereo signal: left,
            // right, and their half-sum as the mono fold-down. They arrive as channels[0..2].
            EXPECT_EQ(measureChannels(window(stretch),
                                      octaveBand(centre) + ",pan=3.0|c0=c0|c1=c1|c2=0.5*c0+0.5*c1",
                                      channels),
                      1);
            // On a bad measurement this returns the sections gathered so far, without the current
            // one. Later calls return that same incomplete set, and the size assertions in the
            // tests report it.
            if (channels.size() != 3) return sections;
            octaves.push_back({centre, channels[0].rmsDb, channels[1].rmsDb, channels[2].rmsDb});
        }
        sections.push_back(octaves);
    }
    return sections;
}

TEST(MusicFile, LosesAtMost2DbInAMonoFoldDownInAnyOctave) {
    const auto& sections = sectionOctaves();
    // Catches the incomplete set that sectionOctaves returns when a measurement fails.
    ASSERT_EQ(sections.size(), std::size(stretches));
    for (size_t s = 0; s < sections.size(); ++s) {
        std::printf("fold-down loss %-8s", stretches[s].name);
        double worst = 0;
        for (const Octave& octave : sections[s]) {
            std::printf(" %5.1f", octave.foldDownLossDb());
            // Only the worst octave per section is checked against 2 dB, but every octave is
            // printed.
            worst = std::fmax(worst, octave.foldDownLossDb());
        }
        std::printf(" dB (63 Hz - 8 kHz)\n");
        EXPECT_LE(worst, 2.0) << stretches[s].name;
    }
}

TEST(MusicFile, BalancesTheOctavesFrom125HzTo4KhzAgainstPinkNoise) {
    const auto& sections = sectionOctaves();
    ASSERT_EQ(sections.size(), std::size(stretches));
    // A pink noise reference, measured through the same octave filters as the music.
    const std::string pink = pinkNoiseInput(30);
    // Starts at 1, so the logo section is left out of the balance check.
    for (size_t s = 1; s < sections.size(); ++s) {
        double lowest = INFINITY, highest = -INFINITY;
        std::printf("against pink %-8s", stretches[s].name);
        for (const Octave& octave : sections[s]) {
            // Only the six octaves from 125 Hz to 4 kHz count. The 63 Hz and 8 kHz bands are
            // skipped.
            if (octave.centreHz < 125 || octave.centreHz > 4000) continue;
            Levels reference{};
            ASSERT_EQ(measureLevels(pink, octaveBand(octave.centreHz), reference), 1);
            // Pink noise carries equal power per octave, so music with that balance gives the same
            // relative figure in every octave. The spread below measures how far the section
            // departs from it. For example, relatives of -3, -1, 0, 2, 5 and 8 dB give a spread of
            // 11 dB, which passes.
            const double relative = octave.stereoDb() - reference.rmsDb;
            std::printf(" %6.1f", relative);
            lowest = std::fmin(lowest, relative);
            highest = std::fmax(highest, relative);
        }
        std::printf(" dB (125 Hz - 4 kHz), spread %.1f dB\n", highest - lowest);
        EXPECT_LE(highest - lowest, 12.0) << stretches[s].name;
    }
}

const std::vector<LoudnessReading>& loudnessCurve() {
    // Cached like sectionOctaves. If the measurement fails, the readings stay empty, so the next
    // call measures again.
    static std::vector<LoudnessReading> readings;
    if (readings.empty()) {
        EXPECT_EQ(measureLoudnessCurve("-i " + shellQuoted(musicPath), readings), 1);
    }
    return readings;
}

// The longest run of consecutive values below floor, in seconds.
double longestRunBelow(const std::vector<double>& values, double secondsPerValue, double floor) {
    // For example, values -30, -30, -20, -30 with 0.1 s each against a floor of -26 build runs of
    // 0.1 and 0.2, reset at -20, then 0.1, so the result is 0.2 s. A value equal to the floor ends
    // a run.
    double longest = 0, run = 0;
    for (double value : values) {
        run = value < floor ? run + secondsPerValue : 0;
        longest = std::fmax(longest, run);
    }
    return longest;
}

TEST(MusicFile, HasALoudnessRangeOfAtMost11Lu) {
    Loudness loudness{};
    ASSERT_EQ(measureLoudness("-i " + shellQuoted(musicPath), loudness), 1);
    std::printf("loudness range %.1f LU\n", loudness.rangeLu);
    // The loudness range of the whole file, as measured by ffmpeg's EBU R128 analysis.
    EXPECT_LE(loudness.rangeLu, 11.0);
}

TEST(MusicFile, KeepsTheSectionsFrom7SecondsWithin6LuOfOneAnother) {
    const auto& readings = loudnessCurve();
    double lowest = INFINITY, highest = -INFINITY;
    // Skips the logo section, as the balance test does.
    for (size_t s = 1; s < std::size(stretches); ++s) {
        std::vector<double> shortTerm;
        for (const LoudnessReading& r : readings) {
            // Each short-term reading covers the 3 s before it.
            if (r.seconds >= stretches[s].fromSeconds + 3.0 && r.seconds <= stretches[s].toSeconds) {
                shortTerm.push_back(r.shortTermLufs);
            }
        }
        ASSERT_FALSE(shortTerm.empty());
        // nth_element puts the middle value in place without sorting everything. For an even count
        // this takes the upper of the two middle values.
        std::nth_element(shortTerm.begin(), shortTerm.begin() + shortTerm.size() / 2, shortTerm.end());
        const double median = shortTerm[shortTerm.size() / 2];
        std::printf("short-term median %-8s %6.1f LUFS\n", stretches[s].name, median);
        lowest = std::fmin(lowest, median);
        highest = std::fmax(highest, median);
    }
    // Compares each section's median with the others, so one loud and one quiet section can fail
    // this even when every section is steady on its own.
    EXPECT_LE(highest - lowest, 6.0);
}

TEST(MusicFile, NeverSinksBelowMinus26LufsForMoreThan1SecondBeforeTheLastFade) {
    std::vector<double> shortTerm;
    for (const LoudnessReading& r : loudnessCurve()) {
        // Runs from the darts' start to the last fade, so neither the logo build-up nor the final
        // fade is checked.
        if (r.seconds >= stretches[1].fromSeconds && r.seconds <= lastFadeSeconds) {
            shortTerm.push_back(r.shortTermLufs);
        }
    }
    ASSERT_FALSE(shortTerm.empty());
    // The 0.1 is the spacing between readings that this test assumes, so the 1 s limit allows at
    // most ten consecutive readings below -26 LUFS.
    const double longest = longestRunBelow(shortTerm, 0.1, -26.0);
    std::printf("longest short-term run below -26 LUFS %.1f s\n", longest);
    EXPECT_LE(longest, 1.0);
}

TEST(MusicFile, HasNoHoleBelowMinus35DbfsBeforeTheLastFade) {
    std::vector<double> rms;
    // RMS level of the file in 0.05 s blocks, from the darts' start up to the last fade.
    ASSERT_EQ(measureLevelCurve(window(stretches[1].fromSeconds,
                                       lastFadeSeconds - stretches[1].fromSeconds),
                                0.05, rms),
              1);
    const double longest = longestRunBelow(rms, 0.05, -35.0);
    std::printf("longest run below -35 dBFS %.2f s\n", longest);
    // At 0.05 s per block, 0.5 s allows at most ten consecutive quiet blocks.
    EXPECT_LE(longest, 0.5);
}

TEST(MusicFile, BuildsTheIntroIntoTheBeat) {
    double loudest = -INFINITY, lastSecond = INFINITY;
    for (const LoudnessReading& r : loudnessCurve()) {
        // Relies on the readings being in time order: the loop stops at the first reading past the
        // logo's end.
        if (r.seconds > stretches[0].toSeconds) break;
        loudest = std::fmax(loudest, r.momentaryLufs);
        if (r.seconds > stretches[0].toSeconds - 1.0) lastSecond = std::fmin(lastSecond, r.momentaryLufs);
    }
    std::printf("intro: loudest %.1f LUFS, its last second down to %.1f LUFS\n", loudest, lastSecond);
    // The last second of the intro may sit at most 4 LU under the intro's loudest momentary
    // reading. For example, a peak of -12 LUFS requires the last second to stay at or above -16
    // LUFS.
    EXPECT_GE(lastSecond, loudest - 4.0);
}

TEST(MusicFile, ASecondRunWritesTheSameBytesThroughALimiterThatOnlyCatchesPeaks) {
    ScratchDir scratch;
    std::vector<SectionGain> limiting;
    // A second, full generator run into a scratch directory. It also reports, per section, how
    // much gain the limiter took away.
    ASSERT_EQ(writeMusic((scratch.root() / "data").string(), limiting), 1);
    // One gain report per stretch is expected, five in all.
    ASSERT_EQ(limiting.size(), std::size(stretches));
    for (const SectionGain& section : limiting) {
        std::printf("limiter %-8s mean gain reduction %.2f dB, most %.2f dB\n", section.name,
                    section.meanReductionDb, section.mostReductionDb);
        // Only the mean reduction is limited. The largest reduction is printed but not checked.
        EXPECT_LE(section.meanReductionDb, 1.0) << section.name;
    }
    const std::vector<unsigned char> again = readBytes((scratch.root() / "data/music.mp3").string());
    const std::vector<unsigned char> generated = readBytes(musicPath);
    ASSERT_FALSE(generated.empty());
    // The sizes are compared first, so a length difference shows up as its own failure before the
    // content comparison.
    EXPECT_EQ(again.size(), generated.size());
    EXPECT_TRUE(again == generated) << "the two runs differ";
}

}  // namespace
