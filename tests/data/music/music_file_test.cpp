// The generated music.mp3 as a player meets it, measured by ffmpeg: stream format and length,
// loudness and true peak, audible changes at the show's part boundaries, silence at the end,
// and the same bytes from a second run of the generator.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/scratch_dir.h"
#include "tools/datagen/generators.h"
#include "tools/datagen/music/ffmpeg_measure.h"

namespace {

const std::string musicPath = std::string(VELLMORA_DATA_DIR) + "/music.mp3";

std::string window(double fromSeconds, double seconds) {
    char text[64];
    std::snprintf(text, sizeof text, "-ss %.3f -t %.3f ", fromSeconds, seconds);
    return text + std::string("-i ") + shellQuoted(musicPath);
}

std::vector<unsigned char> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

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
        const size_t equals = line.find('=');
        if (equals != std::string::npos) fields[line.substr(0, equals)] = line.substr(equals + 1);
    }
    EXPECT_EQ(fields["codec_name"], "mp3");
    EXPECT_EQ(fields["sample_rate"], "44100");
    EXPECT_EQ(fields["channels"], "2");
    EXPECT_GE(std::atof(fields["bit_rate"].c_str()), 160000.0);
    EXPECT_NEAR(std::atof(fields["duration"].c_str()), 170.0, 2.0);
}

TEST(MusicFile, IsLeveledToMinus14LufsWithTruePeaksBelowMinus1Dbtp) {
    Loudness loudness{};
    ASSERT_EQ(measureLoudness("-i " + shellQuoted(musicPath), loudness), 1);
    EXPECT_NEAR(loudness.integratedLufs, -14.0, 1.0);
    EXPECT_LE(loudness.truePeakDbtp, -1.0);
}

// What distinguishes two stretches of music here: loudness, and the level of the lows, the
// middle and the highs.
struct Character {
    double lufs;
    double bandDb[3];
};

const char* const bands[3] = {"lowpass=f=250", "highpass=f=250,lowpass=f=2000", "highpass=f=2000"};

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
    for (double boundary : {7.0, 37.0, 65.0, 100.0}) {
        const Character before = characterOf(boundary - 3.0, 3.0);
        const Character after = characterOf(boundary, 3.0);
        double largestBandChange = 0;
        for (int b = 0; b < 3; ++b) {
            largestBandChange = std::fmax(largestBandChange,
                                          std::fabs(after.bandDb[b] - before.bandDb[b]));
        }
        const double loudnessChange = std::fabs(after.lufs - before.lufs);
        EXPECT_TRUE(loudnessChange >= 3.0 || largestBandChange >= 6.0)
            << "at " << boundary << " s: loudness " << before.lufs << " -> " << after.lufs
            << " LUFS; lows " << before.bandDb[0] << " -> " << after.bandDb[0] << ", middle "
            << before.bandDb[1] << " -> " << after.bandDb[1] << ", highs " << before.bandDb[2]
            << " -> " << after.bandDb[2] << " dB";
    }
}

TEST(MusicFile, HasDiedAwayBy168Seconds) {
    Levels tail{};
    ASSERT_EQ(measureLevels(window(168.0, 10.0), "", tail), 1);
    EXPECT_LE(tail.peakDb, -60.0);
    // ...and is not silent just before: the outro still sounds at 160 s.
    Levels outro{};
    ASSERT_EQ(measureLevels(window(159.0, 1.0), "", outro), 1);
    EXPECT_GE(outro.rmsDb, -45.0);
}

TEST(MusicFile, ASecondRunWritesTheSameBytes) {
    ScratchDir scratch;
    ASSERT_EQ(writeMusic((scratch.root() / "data").string()), 1);
    const std::vector<unsigned char> again = readBytes((scratch.root() / "data/music.mp3").string());
    const std::vector<unsigned char> generated = readBytes(musicPath);
    ASSERT_FALSE(generated.empty());
    EXPECT_EQ(again.size(), generated.size());
    EXPECT_TRUE(again == generated) << "the two runs differ";
}

}  // namespace
