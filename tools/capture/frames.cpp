// frames: the show drawn on the fixed schedule up to each requested time, in a fresh process.
//
// A time on the schedule is drawn in its place; a time between two scheduled frames is drawn
// right after the scheduled frames before it. Such an extra frame changes what stateful parts
// draw next, so each of those times gets a run of its own, and every frame comes out the same
// whatever else was asked. Every run is a child of this process, forked before any OpenGL
// exists in it, so each starts from the show's pristine static state.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/offscreen.h"
#include "tools/capture/commands.h"
#include "tools/capture/picture.h"
#include "tools/capture/png_writer.h"
#include "tools/capture/show_stepper.h"

namespace {

bool onSchedule(uint32_t showMs) {
    const uint64_t n = (static_cast<uint64_t>(showMs) * captureFps + 999) / 1000;
    return showScheduleMs(n, captureFps) == showMs;
}

std::string framePath(const std::string& dir, uint32_t showMs) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06u.png", showMs);
    return (std::filesystem::path(dir) / name).string();
}

// times ascending: all of them on the schedule, or a single one between two of its frames.
int renderRun(const CaptureArgs& args, const std::vector<uint32_t>& times) {
    if (!offscreenOpen(capturedDrawScale(args))) {
        std::fprintf(stderr, "vellmora-capture: no offscreen OpenGL context (EGL surfaceless)\n");
        return 1;
    }
    std::vector<unsigned char> rgba(static_cast<size_t>(offscreenPictureWidth()) *
                                    offscreenPictureHeight() * 4);
    std::vector<unsigned char> scratch;
    uint64_t n = 0;
    int status = 0;
    for (uint32_t showMs : times) {
        for (; showScheduleMs(n, captureFps) < showMs; ++n) {
            stepShowTo(showScheduleMs(n, captureFps));
        }
        if (showScheduleMs(n, captureFps) == showMs) ++n;
        stepShowTo(showMs);
        offscreenReadPixels(rgba.data());
        const std::string path = framePath(args.output, showMs);
        if (!writePng(path, capturedPicture(args, rgba.data(), scratch), capturedWidth(args),
                      capturedHeight(args))) {
            std::fprintf(stderr, "vellmora-capture: cannot write %s\n", path.c_str());
            status = 1;
            break;
        }
        std::printf("%s\n", path.c_str());
        std::fflush(stdout);
    }
    offscreenClose();
    return status;
}

int renderRunInChild(const CaptureArgs& args, const std::vector<uint32_t>& times) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) {
        std::perror("vellmora-capture: fork");
        return 1;
    }
    if (child == 0) {
        const int status = renderRun(args, times);
        std::fflush(nullptr);
        _exit(status);
    }
    int status = 0;
    if (waitpid(child, &status, 0) < 0) return 1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace

int runFrames(const CaptureArgs& args) {
    std::string error;
    if (!checkPictureArgs(args, error)) {
        std::fprintf(stderr, "vellmora-capture: %s\n", error.c_str());
        return 2;
    }
    if (args.atMs.back() >= showLengthMs()) {
        std::fprintf(stderr,
                     "vellmora-capture: show time %u is not before the show's end (%u ms)\n",
                     args.atMs.back(), showLengthMs());
        return 1;
    }
    std::error_code failure;
    std::filesystem::create_directories(args.output, failure);
    if (failure) {
        std::fprintf(stderr, "vellmora-capture: cannot create %s: %s\n", args.output.c_str(),
                     failure.message().c_str());
        return 1;
    }

    std::vector<std::vector<uint32_t>> runs(1);
    for (uint32_t showMs : args.atMs) {
        if (onSchedule(showMs)) {
            runs[0].push_back(showMs);
        } else {
            runs.push_back({showMs});
        }
    }
    for (const std::vector<uint32_t>& times : runs) {
        if (times.empty()) continue;
        if (const int status = renderRunInChild(args, times)) return status;
    }
    return 0;
}
