#pragma once
// The command line of vellmora-capture.
#include <cstdint>
#include <string>
#include <vector>

enum class CaptureCommand { Frames, Video, Bench, Check };

struct CaptureArgs {
    CaptureCommand command = CaptureCommand::Frames;
    std::string output;               // frames: the folder; video: the .mp4 file
    std::vector<uint32_t> atMs;       // frames: show times in ms, ascending, no repeats
    int fps = 60;                     // video: frames per second of show time, 1..1000
    int scale = 1;                    // frames, video, bench: 1..4, drawn natively
    int supersample = 1;              // frames, video: 1..4
    int pixels = 1;                   // frames, video: 1..4, nearest-neighbour enlargement
    uint32_t untilMs = 0;             // video: show time to stop at; 0 means the whole show
    bool json = false;                // bench: figures as one JSON line on standard output
    uint32_t stepMs = 16;             // check: show time between frames, 1..1000000
};

// Fills args from argv (argv[0] is the program). 1 on success; 0 with a one-line reason in
// error when the command line is not one of the forms of captureUsage.
int parseCaptureArgs(int argc, const char* const* argv, CaptureArgs& args, std::string& error);

extern const char* const captureUsage;
