#pragma once
// The four things vellmora-capture does. Each opens the offscreen host itself, runs the show
// from its start on the data that the data root finds (resources/data_root.h), and returns the
// process's exit status: 0 on success, 1 on failure after a message on standard error.
#include "tools/capture/arguments.h"

// One PNG per requested show time: DIR/frame-MMMMMM.png (the time in ms, six digits or more).
int runFrames(const CaptureArgs& args);

// The show as H.264 video with the music, through ffmpeg.
int runVideo(const CaptureArgs& args);

// Per part: init time and frame times; the floor frame; the summed init (the live lag).
int runBench(const CaptureArgs& args);

// The whole show drawn in steps of args.stepMs of show time, with OpenGL's error flag read
// after every frame: 0 when the show ends with none raised; 1 naming the first error and its
// show time otherwise. A part's data failure ends the process as it ends the show.
int runCheck(const CaptureArgs& args);

// What checkShow found. error is a GL error code, 0 (GL_NO_ERROR) when none was raised.
struct ShowCheck {
    uint64_t frames = 0;       // frames drawn, up to and including the one that raised error
    uint32_t error = 0;
    uint32_t errorShowMs = 0;  // show time of the frame that raised error
};

// Draws the show from where it stands, towards show times 0, stepMs, 2 stepMs, ... until it
// ends or a frame leaves an error raised (one pending before the first frame counts against
// it). Needs a current context (offscreenOpen).
ShowCheck checkShow(uint32_t stepMs);

