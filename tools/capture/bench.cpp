// bench: the whole show on the 60 fps schedule, timing each part's init and each of its
// scheduled frames, beside the floor frame. Every timed frame ends with glFinish and the
// read-back of the floor frame, so that a part's frame and the floor compare like for like.
// Figures are printed against the goals, never enforced. The goals are the live show's, at
// 640 x 480; --scale gives the same figures for a capture drawn larger.
#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/offscreen.h"
#include "sequencer/frame_step.h"
#include "sequencer/part_table.h"
#include "tools/capture/commands.h"
#include "tools/capture/draw_offscreen.h"
#include "tools/capture/show_stepper.h"

namespace {

using BenchClock = std::chrono::steady_clock;

constexpr int floorFrameCount = 600;
constexpr double goalMedianMs = 5.0;
constexpr double goalTimesFloor = 8.0;
constexpr double goalP99Ms = 16.7;

struct FrameFigures {
    double medianMs;
    double p99Ms;
    double fps;  // frames per second of wall time over all the frames
};

struct PartFigures {
    double initMs;
    FrameFigures frames;
};

double millisecondsSince(BenchClock::time_point start) {
    return std::chrono::duration<double, std::milli>(BenchClock::now() - start).count();
}

// What running each part's init took (glFinish included: the textures it uploads must be in
// place before the first frame).
double initMs[partCount];
double initMsThisStep;

template <int Row>
void timedInit() {
    const BenchClock::time_point start = BenchClock::now();
    partTable[Row].init();
    glFinish();
    initMs[Row] = millisecondsSince(start);
    initMsThisStep += initMs[Row];
}

static_assert(partCount == 4);
void (*const timedInits[partCount])() = {timedInit<0>, timedInit<1>, timedInit<2>, timedInit<3>};

// Median and p99 by nearest rank.
FrameFigures figuresOf(std::vector<double> samples) {
    if (samples.empty()) return {0, 0, 0};
    std::sort(samples.begin(), samples.end());
    double total = 0;
    for (double ms : samples) total += ms;
    const size_t p99Rank = (samples.size() * 99 + 99) / 100;
    return {samples[(samples.size() - 1) / 2], samples[p99Rank - 1],
            total > 0 ? 1000.0 * samples.size() / total : 0};
}

FrameFigures measureFloor(std::vector<unsigned char>& rgba) {
    std::vector<double> samples;
    for (int i = 0; i < floorFrameCount; ++i) {
        const BenchClock::time_point start = BenchClock::now();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glFinish();
        offscreenReadPixels(rgba.data());
        samples.push_back(millisecondsSince(start));
    }
    return figuresOf(samples);
}

// Runs the show to its end on rows that time each init; each scheduled frame's time goes to the
// part it drew, less any init that ran in the same step.
void measureShow(std::vector<unsigned char>& rgba, PartFigures parts[partCount]) {
    DemoPart timedRows[partCount];
    for (int row = 0; row < partCount; ++row) {
        timedRows[row] = partTable[row];
        timedRows[row].init = timedInits[row];
    }
    playedParts = timedRows;
    std::vector<double> samples[partCount];
    for (uint64_t n = 0;; ++n) {
        const uint32_t showMs = showScheduleMs(n, captureFps);
        ShowStep step;
        do {
            initMsThisStep = 0;
            const BenchClock::time_point start = BenchClock::now();
            step = stepShowTowards(showMs);
            glFinish();
            offscreenReadPixels(rgba.data());
            if (step == ShowStep::Reached) {
                samples[currentPart].push_back(millisecondsSince(start) - initMsThisStep);
            }
        } while (step == ShowStep::Passing);
        if (step == ShowStep::Over) break;
    }
    playedParts = partTable;
    for (int row = 0; row < partCount; ++row) parts[row] = {initMs[row], figuresOf(samples[row])};
}

const char* verdict(bool met) { return met ? "meets" : "MISSES"; }

void printTable(FILE* out, const PartFigures parts[partCount], const FrameFigures& floorFrame,
                double longestInitMs) {
    const double floorGoalMs = goalTimesFloor * floorFrame.medianMs;
    std::fprintf(out,
                 "%-12s %9s %10s %9s %9s   goals: median <= %.1f ms, <= %.0fx floor (%.3f ms), "
                 "p99 <= %.1f ms\n",
                 "part", "init ms", "median ms", "p99 ms", "fps", goalMedianMs, goalTimesFloor,
                 floorGoalMs, goalP99Ms);
    for (int row = 0; row < partCount; ++row) {
        const PartFigures& p = parts[row];
        std::fprintf(out, "%-12s %9.3f %10.3f %9.3f %9.1f   %s, %s, %s\n", partTable[row].name,
                     p.initMs, p.frames.medianMs, p.frames.p99Ms, p.frames.fps,
                     verdict(p.frames.medianMs <= goalMedianMs),
                     verdict(p.frames.medianMs <= floorGoalMs),
                     verdict(p.frames.p99Ms <= goalP99Ms));
    }
    std::fprintf(out, "%-12s %9s %10.3f %9.3f %9.1f   clear, glFinish and read-back only\n",
                 "floor frame", "", floorFrame.medianMs, floorFrame.p99Ms, floorFrame.fps);
    std::fprintf(out,
                 "%-12s %9.3f ms the longest init: the one frame a part's start holds back, in "
                 "the dark between two parts\n",
                 "boundary", longestInitMs);
}

void printJson(const PartFigures parts[partCount], const FrameFigures& floorFrame,
               double longestInitMs) {
    std::printf("{\"parts\": [");
    for (int row = 0; row < partCount; ++row) {
        const PartFigures& p = parts[row];
        std::printf("%s{\"name\": \"%s\", \"init_ms\": %.3f, \"frame_ms_median\": %.3f, "
                    "\"frame_ms_p99\": %.3f, \"fps\": %.1f}",
                    row ? ", " : "", partTable[row].name, p.initMs, p.frames.medianMs,
                    p.frames.p99Ms, p.frames.fps);
    }
    std::printf("], \"floor_frame_ms\": %.3f, \"longest_init_ms\": %.3f}\n", floorFrame.medianMs,
                longestInitMs);
}

}  // namespace

int runBench(const CaptureArgs& args) {
    FrameFigures floorFrame;
    PartFigures parts[partCount];
    const int measured = drawOffscreen(args.scale, [&] {
        std::vector<unsigned char> rgba(static_cast<size_t>(offscreenPictureWidth()) *
                                        offscreenPictureHeight() * 4);
        floorFrame = measureFloor(rgba);
        measureShow(rgba, parts);
        return 1;
    });
    if (!measured) return 1;

    // Each part's clock runs from its place in the show's schedule, so an init costs the
    // picture no time after it; it holds back one frame.
    double longestInitMs = 0;
    for (const PartFigures& p : parts) longestInitMs = std::max(longestInitMs, p.initMs);
    // With --json the figures are the one line on standard output; the table goes to standard
    // error, for the person who ran it.
    printTable(args.json ? stderr : stdout, parts, floorFrame, longestInitMs);
    if (args.json) printJson(parts, floorFrame, longestInitMs);
    return 0;
}
