// vellmora-capture: the show on the offscreen host, as PNG frames, a video with the music, or
// speed figures, or a check of the whole show for OpenGL errors. See captureUsage.
#include <cstdio>
#include <string>

#include "tools/capture/arguments.h"
#include "tools/capture/commands.h"
#include "version.h"

int main(int argc, char** argv) {
    CaptureArgs args;
    std::string error;
    if (!parseCaptureArgs(argc, argv, args, error)) {
        std::fprintf(stderr, "vellmora-capture: %s\nRun 'vellmora-capture --help' for the usage.\n",
                     error.c_str());
        return 2;
    }
    switch (args.command) {
        case CaptureCommand::Frames: return runFrames(args);
        case CaptureCommand::Video: return runVideo(args);
        case CaptureCommand::Bench: return runBench(args);
        case CaptureCommand::Check: return runCheck(args);
        case CaptureCommand::Help: std::fputs(captureUsage().c_str(), stdout); return 0;
        case CaptureCommand::Version: std::printf("vellmora-capture %s\n", vellmoraVersion); return 0;
    }
    return 2;
}
