#pragma once
// Measurements of audio through the ffmpeg command line: loudness to EBU R 128 (the ebur128
// filter), plain levels (the astats filter) and the phase between the channels (aphasemeter). `input` is the ffmpeg input part of a command,
// for example "-i 'music.mp3'" or "-ss 4 -t 3 -i 'music.mp3'"; paths go through shellQuoted.
#include <string>
#include <vector>

struct Loudness {
    double integratedLufs;
    double truePeakDbtp;
    double rangeLu;  // the loudness range (LRA)
};

struct Levels {
    double peakDb;  // dBFS of the largest sample, -inf for digital silence
    double rmsDb;   // dBFS, over both channels
};

// One channel's figures from astats.
struct ChannelLevels {
    double dcOffset;  // the mean sample value, full scale 1
    double rmsDb;     // dBFS, -inf for digital silence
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

// Per-channel DC offset and RMS level after the given filter chain, in channel order.
int measureChannels(const std::string& input, const std::string& filter,
                    std::vector<ChannelLevels>& channels);

// The RMS level over both channels in consecutive windows of windowSeconds, in dBFS.
int measureLevelCurve(const std::string& input, double windowSeconds, std::vector<double>& rmsDb);

// aphasemeter's phase after the given filter chain, averaged over the input: 1 when both
// channels carry the same signal, 0 when they are unrelated, -1 when one is the other inverted.
int measurePhase(const std::string& input, const std::string& filter, double& phase);

// A filter chain that keeps the octave around centreHz: two one-octave band-passes in a row, for
// skirts steep enough to tell neighbouring octaves apart. Pink noise, which carries the same
// power in every octave, comes out of every such band at the same level.
std::string octaveBand(double centreHz);

// An ffmpeg input of pink noise, the same on every run: the reference a tonal balance is read
// against.
std::string pinkNoiseInput(double seconds);
