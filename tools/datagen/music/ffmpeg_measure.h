#pragma once
// Measurements of audio through the ffmpeg command line: loudness to EBU R 128 (the ebur128
// filter) and plain levels (the astats filter). `input` is the ffmpeg input part of a command,
// for example "-i 'music.mp3'" or "-ss 4 -t 3 -i 'music.mp3'"; paths go through shellQuoted.
#include <string>
#include <vector>

struct Loudness {
    double integratedLufs;
    double truePeakDbtp;
};

struct Levels {
    double peakDb;  // dBFS of the largest sample, -inf for digital silence
    double rmsDb;   // dBFS, over both channels
};

// One 100 ms reading of the loudness meter.
struct LoudnessReading {
    double seconds;
    double momentaryLufs;  // 400 ms window
    double shortTermLufs;  // 3 s window
};

// The path in single quotes for a POSIX shell.
std::string shellQuoted(const std::string& path);

// Runs a shell command line and returns its exit status (-1 when it could not run or was
// killed) with its standard output and error in `log`.
int runCommand(const std::string& command, std::string& log);

// runCommand("ffmpeg -hide_banner -nostdin " + arguments).
int runFfmpeg(const std::string& arguments, std::string& log);

// Integrated loudness and true peak of the input. Returns 1, or 0 after printing the log.
int measureLoudness(const std::string& input, Loudness& loudness);

// Sample peak and RMS level of the input after the given audio filter chain ("" for none, or
// for example "lowpass=f=200"). Returns 1, or 0 after printing the log.
int measureLevels(const std::string& input, const std::string& filter, Levels& levels);

// The meter's readings every 100 ms. Returns 1, or 0 after printing the log.
int measureLoudnessCurve(const std::string& input, std::vector<LoudnessReading>& readings);
