#pragma once
// The three things vellmora-capture does. Each opens the offscreen host itself, runs the show
// from its start in the working directory (data/ beside it), and returns the process's exit
// status: 0 on success, 1 on failure after a message on standard error.
#include "tools/capture/arguments.h"

// One PNG per requested show time: DIR/frame-MMMMMM.png (the time in ms, six digits or more).
int runFrames(const CaptureArgs& args);

// The show as H.264 video with the music, through ffmpeg.
int runVideo(const CaptureArgs& args);

// Per part: init time and frame times; the floor frame; the summed init (the live lag).
int runBench(const CaptureArgs& args);

// The frame rate of the schedule that frames and bench draw the show on; also the video's.
constexpr int captureFps = 60;
