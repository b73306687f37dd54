#pragma once
// The command line of vellmora-capture. Options take their value as "--opt VALUE" or
// "--opt=VALUE". The defaults below are the ones the usage shows; each option's range, help
// and commands are in the parser's table.
#include <cstdint>
#include <string>
#include <vector>

enum class CaptureCommand { Frames, Video, Bench, Check, Help, Version };

// The frame rate of the schedule that frames and bench draw the show on, and the video's
// default.
inline constexpr int captureFps = 60;

struct CaptureArgs {
    CaptureCommand command = CaptureCommand::Frames;
    std::string output;          // frames: the folder; video: the file, named *.mp4
    std::vector<uint32_t> atMs;  // frames: show times in ms before the show's end, ascending,
                                 // no repeats
    int fps = captureFps;        // video: frames per second, one of captureRates
    int scale = 1;               // frames, video, bench: drawn at scale x 640 by scale x 480,
                                 // 1..4
    int supersample = 1;         // frames, video: drawn at supersample times that, filtered down,
                                 // 1..4
    int pixels = 1;              // frames, video: the 640 x 480 picture enlarged this many times,
                                 // nearest neighbour, 1..4; only with scale 1
    uint32_t untilMs = 0;        // video: show time to stop at, up to the show's length; 0 means
                                 // the whole show
    bool force = false;          // video: replace an existing file
    bool json = false;           // bench: figures as one JSON line on standard output
    uint32_t stepMs = 16;        // check: show time between frames, 1..1000000
};

// The frame rates video offers: the common ones of players and video sites.
inline constexpr int captureRates[] = {24, 25, 30, 50, 60};

// Fills args from argv (argv[0] is the program). 1 on success, also for help and version
// (args.command says which); 0 with a one-line reason in error otherwise: an unknown command or
// option, a missing or malformed value, a value out of its range, or an option of another
// command.
int parseCaptureArgs(int argc, const char* const* argv, CaptureArgs& args, std::string& error);

// The usage, printed from the parser's table: every command, and every option with its help,
// range and default.
std::string captureUsage();
