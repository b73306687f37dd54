// frames: the show drawn on the fixed schedule up to each requested time, in a fresh process.
//
// A time on the schedule is drawn in its place; a time between two scheduled frames is drawn
// right after the scheduled frames before it. Such an extra frame changes what stateful parts
// draw next, so each of those times gets a run of its own, and every frame comes out the same
// whatever else was asked. Every run is a child of this process, forked before any OpenGL
// exists in it, so each starts from the show's pristine static state.
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/offscreen.h"
#include "tools/capture/commands.h"
#include "tools/capture/picture.h"
#include "tools/capture/png_writer.h"
#include "tools/capture/progress.h"
#include "tools/capture/show_stepper.h"

namespace {

// The first frame of the schedule at or after showMs.
uint64_t scheduleIndex(uint32_t showMs) {
    return (static_cast<uint64_t>(showMs) * captureFps + 999) / 1000;
}

bool onSchedule(uint32_t showMs) {
    return showScheduleMs(scheduleIndex(showMs), captureFps) == showMs;
}

// Frames a run draws up to and including the one at showMs: the schedule before it, then it.
uint64_t framesUpTo(uint32_t showMs) { return scheduleIndex(showMs) + 1; }

std::string framePath(const std::string& dir, uint32_t showMs) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06u.png", showMs);
    return (std::filesystem::path(dir) / name).string();
}

// times ascending: all of them on the schedule, or a single one between two of its frames.
// done: frames of the job drawn by the runs before this one.
int renderRun(const CaptureArgs& args, const std::vector<uint32_t>& times, uint64_t done) {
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
            reportProgress(done + n + 1, showScheduleMs(n, captureFps));
        }
        if (showScheduleMs(n, captureFps) == showMs) ++n;
        stepShowTo(showMs);
        offscreenReadPixels(rgba.data());
        const std::string path = framePath(args.output, showMs);
        if (!writePng(path, capturedPicture(args, rgba.data(), scratch), capturedWidth(args),
                      capturedHeight(args))) {
            endProgressLine();
            std::fprintf(stderr, "vellmora-capture: cannot write %s\n", path.c_str());
            status = 1;
            break;
        }
        std::printf("%s\n", path.c_str());
        std::fflush(stdout);
        reportProgress(done + framesUpTo(showMs), showMs);
    }
    offscreenClose();
    return status;
}

// The run in progress, for the parent's signal handler; -1 in the child itself.
pid_t runningChild = -1;

// Ctrl+C reaches the whole process group; a signal sent to this process alone must not leave
// its child drawing on. Either way the child ends its progress line before the prompt returns.
void stopRunAndDie(int signal) {
    if (runningChild > 0) {
        kill(runningChild, signal);
        waitpid(runningChild, nullptr, 0);
    }
    endProgressLine();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

int renderRunInChild(const CaptureArgs& args, const std::vector<uint32_t>& times,
                     uint64_t done) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) {
        std::perror("vellmora-capture: fork");
        return 1;
    }
    if (child == 0) {
        const int status = renderRun(args, times, done);
        std::fflush(nullptr);
        _exit(status);
    }
    runningChild = child;
    int status = 0;
    const pid_t waited = waitpid(child, &status, 0);
    runningChild = -1;
    if (waited < 0) return 1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace

int runFrames(const CaptureArgs& args) {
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
    uint64_t total = 0;
    for (const std::vector<uint32_t>& times : runs) {
        if (!times.empty()) total += framesUpTo(times.back());
    }
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, stopRunAndDie);
    startProgress(total);
    uint64_t done = 0;
    for (const std::vector<uint32_t>& times : runs) {
        if (times.empty()) continue;
        if (const int status = renderRunInChild(args, times, done)) return status;
        done += framesUpTo(times.back());
    }
    std::fprintf(stderr, "%zu frames of %dx%d in %s, made in %s\n", args.atMs.size(),
                 capturedWidth(args), capturedHeight(args), args.output.c_str(),
                 durationText(progressSeconds()).c_str());
    return 0;
}
