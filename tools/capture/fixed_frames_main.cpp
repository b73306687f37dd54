// vellmora-fixed-frames: vellmora-capture's frames command, on the same fixed schedule, with the
// show drawn through the fixed-function layer on an OpenGL ES 3.0 context.
#include <cstdio>
#include <string>

#include "tools/capture/arguments.h"
#include "tools/capture/commands.h"

int main(int argc, char** argv) {
    CaptureArgs args;
    std::string error;
    if (!parseCaptureArgs(argc, argv, args, error)) {
        std::fprintf(stderr, "vellmora-fixed-frames: %s\n", error.c_str());
        return 2;
    }
    if (args.command != CaptureCommand::Frames) {
        std::fprintf(stderr, "vellmora-fixed-frames: only 'frames DIR --at MS[,MS...]'\n");
        return 2;
    }
    return runFrames(args);
}
