// The show through the fixed-function layer on OpenGL ES 3.0 against GL 1.x's own fixed
// function (Mesa's, through vellmora-capture), frame by frame at the same show times on the same
// schedule: a time in every part, and the moments around each boundary. Per frame it prints the
// worst channel difference and the share of pixels off by more than two levels in any channel;
// when a frame fails, the worst one's difference is written as a picture beside its frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "sequencer/show_timeline.h"
#include "tools/capture/capture_process.h"
#include "tools/png/png_writer.h"

namespace {

namespace fs = std::filesystem;

// Every part past its fade-in and near its end, the frames either side of each boundary (6990
// lies between two frames of the schedule, so it has a run of its own), the ring's entrance,
// and the credits to their last lines.
const uint32_t frameTimes[] = {500,   3500,  6500,  6990,   7100,   15000,  30000,
                               37050, 45000, 64900, 65100,  70000,  85000,  99000,
                               100200, 110000, 140000, 166000};
static_assert(partStartShowMs(orbitRow) == 7000 && partStartShowMs(flythroughRow) == 65000 &&
              partStartShowMs(creditsRow) == 100000 && showLengthMs() == 167000,
              "the table's boundary frames follow the part boundaries");

constexpr int toleratedLevels = 2;
constexpr double toleratedShareOff = 0.005;

std::string frameName(uint32_t showMs) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06u.png", showMs);
    return name;
}

std::string timesArgument() {
    std::string times;
    for (uint32_t t : frameTimes) times += (times.empty() ? "" : ",") + std::to_string(t);
    return times;
}

struct Comparison {
    int worstLevels = 0;
    size_t pixelsOff = 0;
    double shareOff = 0;
    std::vector<unsigned char> difference;  // RGBA: pixels off in red over the reference, dimmed
};

Comparison compare(const Picture& reference, const Picture& layer) {
    Comparison c;
    const size_t pixels = static_cast<size_t>(reference.width) * reference.height;
    c.difference.resize(pixels * 4);
    for (size_t i = 0; i < pixels; ++i) {
        int worst = 0;
        for (int k = 0; k < 3; ++k) {
            worst = std::max(worst, std::abs(reference.rgb[3 * i + k] - layer.rgb[3 * i + k]));
        }
        c.worstLevels = std::max(c.worstLevels, worst);
        const bool isOff = worst > toleratedLevels;
        c.pixelsOff += isOff;
        unsigned char* d = &c.difference[4 * i];
        const int grey = (reference.rgb[3 * i] + reference.rgb[3 * i + 1] + reference.rgb[3 * i + 2]) / 12;
        d[0] = static_cast<unsigned char>(isOff ? 255 : grey);
        d[1] = d[2] = static_cast<unsigned char>(isOff ? 0 : grey);
        d[3] = 255;
    }
    c.shareOff = static_cast<double>(c.pixelsOff) / static_cast<double>(pixels);
    return c;
}

TEST(FixedFunctionFrames, DrawAsGlOneDoesAtEveryPartAndBoundary) {
    const fs::path out = FRAMES_DIR;
    fs::remove_all(out);
    const fs::path referenceDir = out / "reference", layerDir = out / "fixed-function";
    const ProcessResult reference =
        runCapture({"frames", referenceDir.string(), "--at", timesArgument()});
    ASSERT_EQ(reference.status, 0) << reference.err;
    const ProcessResult layer =
        runProcess(LAYER_TOOL, {"frames", layerDir.string(), "--at", timesArgument()}, SHOW_DIR);
    ASSERT_EQ(layer.status, 0) << layer.err;

    double worstShare = -1;
    uint32_t worstMs = 0;
    std::vector<unsigned char> worstDifference;
    for (uint32_t showMs : frameTimes) {
        const Picture expected = readPng(referenceDir / frameName(showMs));
        const Picture drawn = readPng(layerDir / frameName(showMs));
        ASSERT_EQ(expected.width, 640) << frameName(showMs);
        ASSERT_EQ(expected.height, 480) << frameName(showMs);
        ASSERT_EQ(drawn.width, expected.width) << frameName(showMs);
        ASSERT_EQ(drawn.height, expected.height) << frameName(showMs);
        Comparison c = compare(expected, drawn);
        std::printf("%6u ms: worst channel difference %3d; %6zu pixels (%.4f %%) off by more than %d\n",
                    showMs, c.worstLevels, c.pixelsOff, 100 * c.shareOff, toleratedLevels);
        EXPECT_LE(c.shareOff, toleratedShareOff) << "at " << showMs << " ms";
        if (c.shareOff > worstShare) {
            worstShare = c.shareOff;
            worstMs = showMs;
            worstDifference = std::move(c.difference);
        }
    }
    if (worstShare > toleratedShareOff) {
        char name[48];
        std::snprintf(name, sizeof name, "difference-%06u.png", worstMs);
        const fs::path picture = layerDir / name;
        ASSERT_TRUE(writePng(picture.string(), worstDifference.data(), 640, 480));
        std::printf("the worst frame's pixels off, in red: %s\n", picture.c_str());
    }
}

}  // namespace
