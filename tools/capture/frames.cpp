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
#include "tools/capture/draw_offscreen.h"
#include "tools/capture/interrupt_cleanup.h"
#include "tools/capture/picture.h"
#include "tools/png/png_writer.h"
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
// done: frames of the job drawn by the runs before this one. Needs the offscreen host open; 1
// when every frame was written, 0 after saying why otherwise.
int renderTimes(const CaptureArgs& args, const std::vector<uint32_t>& times, uint64_t done) {
    std::vector<unsigned char> rgba(static_cast<size_t>(offscreenPictureWidth()) *
                                    offscreenPictureHeight() * 4);
    std::vector<unsigned char> scratch;
    uint64_t n = 0;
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
            return 0;
        }
        std::printf("%s\n", path.c_str());
        std::fflush(stdout);
        reportProgress(done + framesUpTo(showMs), showMs);
    }
    return 1;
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
        const int drawn = drawOffscreen(capturedDrawScale(args),
                                        [&] { return renderTimes(args, times, done); });
        std::fflush(nullptr);
        _exit(drawn ? 0 : 1);
    }
    // Stopped by the signal itself, the child ends its own progress line before the prompt
    // returns.
    stopOnInterrupt(child, 0);
    int status = 0;
    const pid_t waited = waitpid(child, &status, 0);
    stopOnInterrupt(-1, 0);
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
    cleanUpOnInterrupt("");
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
