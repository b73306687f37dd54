// vellmora-capture frames on the build's own data: the show's pictures at chosen times, the
// same bytes on every run whatever else was asked for.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "capture_process.h"
#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

// One time in each part, past its fade-in.
const uint32_t partTimes[] = {3000, 40000, 80000, 130000};

std::string frameName(uint32_t showMs) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06u.png", showMs);
    return name;
}

// Pixels whose colour is not black, in thousandths of the frame.
int litPerMille(const Picture& p) {
    int lit = 0;
    for (size_t i = 0; i < p.rgb.size(); i += 3) lit += p.rgb[i] + p.rgb[i + 1] + p.rgb[i + 2] > 24;
    return static_cast<int>(1000LL * lit / (p.width * p.height));
}

// Pixels that differ by more than a little in some channel, in thousandths of the frame.
int differentPerMille(const Picture& a, const Picture& b) {
    int different = 0;
    for (size_t i = 0; i < a.rgb.size(); i += 3) {
        bool differs = false;
        for (int c = 0; c < 3; ++c) differs |= std::abs(a.rgb[i + c] - b.rgb[i + c]) > 16;
        different += differs;
    }
    return static_cast<int>(1000LL * different / (a.width * a.height));
}

// Two runs, rendered once for all checks: one asks for the start and a time in each part; the
// other asks for two of those times and, just before one of them, a time between two frames of
// the schedule, in the part whose camera follows its previous frame's time: drawn in the same
// run, that extra frame would move the camera of the frame after it.
class CaptureFrames : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        scratch_ = std::make_unique<ScratchDir>();
        all_ = runCapture({"frames", (scratch_->root() / "all").string(), "--at",
                           "130000,0,3000,40000,80000"});
        some_ = runCapture({"frames", (scratch_->root() / "some").string(), "--at",
                            "3000,79999,80000"});
        large_ = runCapture({"frames", (scratch_->root() / "large").string(), "--at=3000",
                             "--pixels=3"});
    }
    static void TearDownTestSuite() { scratch_.reset(); }

    static fs::path all(uint32_t showMs) { return scratch_->root() / "all" / frameName(showMs); }
    static fs::path some(uint32_t showMs) { return scratch_->root() / "some" / frameName(showMs); }

    static std::unique_ptr<ScratchDir> scratch_;
    static ProcessResult all_, some_, large_;
};

std::unique_ptr<ScratchDir> CaptureFrames::scratch_;
ProcessResult CaptureFrames::all_;
ProcessResult CaptureFrames::some_;
ProcessResult CaptureFrames::large_;

TEST_F(CaptureFrames, RunsSucceedAndNameEachFrameWritten) {
    ASSERT_EQ(all_.status, 0) << all_.err;
    ASSERT_EQ(some_.status, 0) << some_.err;
    for (uint32_t showMs : {0u, 3000u, 40000u, 80000u, 130000u}) {
        EXPECT_NE(all_.out.find(all(showMs).string()), std::string::npos)
            << "expected " << all(showMs) << " in the output, got:\n" << all_.out;
        const Picture picture = readPng(all(showMs));
        EXPECT_EQ(picture.width, 640) << all(showMs);
        EXPECT_EQ(picture.height, 480) << all(showMs);
    }
}

TEST_F(CaptureFrames, AShowTimeGivesTheSameBytesWhateverElseWasAsked) {
    for (uint32_t showMs : {3000u, 80000u}) {
        const std::string a = readText(all(showMs)), b = readText(some(showMs));
        ASSERT_FALSE(a.empty()) << all(showMs);
        EXPECT_TRUE(a == b) << "frame at " << showMs << " ms differs between the two runs";
    }
    EXPECT_EQ(readPng(some(79999)).width, 640) << "a time between two frames is drawn too";
}

TEST_F(CaptureFrames, TheShowStartsBlack) {
    const Picture start = readPng(all(0));
    ASSERT_EQ(start.rgb.size(), 640u * 480 * 3);
    const unsigned char brightest = *std::max_element(start.rgb.begin(), start.rgb.end());
    EXPECT_EQ(brightest, 0) << "expected a black frame at 0 ms (fade-in alpha 1)";
}

TEST_F(CaptureFrames, EachPartShowsItsOwnPicture) {
    std::vector<Picture> pictures;
    for (uint32_t showMs : partTimes) {
        pictures.push_back(readPng(all(showMs)));
        ASSERT_EQ(pictures.back().rgb.size(), 640u * 480 * 3) << all(showMs);
        EXPECT_GE(litPerMille(pictures.back()), 20)
            << "expected at least 2% of the frame at " << showMs << " ms lit, got "
            << litPerMille(pictures.back()) / 10.0 << "%";
    }
    for (size_t i = 0; i < pictures.size(); ++i) {
        for (size_t j = i + 1; j < pictures.size(); ++j) {
            EXPECT_GE(differentPerMille(pictures[i], pictures[j]), 20)
                << "frames at " << partTimes[i] << " and " << partTimes[j] << " ms look alike";
        }
    }
}

TEST_F(CaptureFrames, PixelsEnlargesEachPixelToABlock) {
    ASSERT_EQ(large_.status, 0) << large_.err;
    const Picture small = readPng(all(3000));
    const Picture large = readPng(scratch_->root() / "large" / frameName(3000));
    ASSERT_EQ(small.width, 640);
    ASSERT_EQ(large.width, 1920);
    ASSERT_EQ(large.height, 1440);
    int wrong = 0;
    for (int y = 0; y < large.height; ++y) {
        for (int x = 0; x < large.width; ++x) {
            wrong += !std::equal(large.at(x, y), large.at(x, y) + 3, small.at(x / 3, y / 3));
        }
    }
    EXPECT_EQ(wrong, 0) << "pixels that are not their 640 x 480 pixel's colour";
    EXPECT_GE(litPerMille(small), 20) << "the check needs a picture, not a black frame";
}

// Standard error here is a file, as in a log: plain lines, never carriage returns. The run
// draws the schedule up to 130000 ms, frames 0 to 7800, over many seconds.
TEST_F(CaptureFrames, ReportsProgressAsPlainLinesWhenNotOnATerminal) {
    ASSERT_EQ(all_.status, 0) << all_.err;
    EXPECT_EQ(all_.err.find('\r'), std::string::npos) << all_.err;
    std::istringstream lines(all_.err);
    std::vector<std::string> progress;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("frame ", 0) == 0) progress.push_back(line);
    }
    ASSERT_GE(progress.size(), 2u) << "expected a line every few seconds and a last one:\n"
                                   << all_.err;
    for (const std::string& line : progress) {
        for (const char* field : {"/7801  show ", " s  ", " fps  ", " left"}) {
            EXPECT_NE(line.find(field), std::string::npos) << "no \"" << field << "\" in " << line;
        }
    }
    EXPECT_EQ(progress.back().rfind("frame 7801/7801  show 130.000 s", 0), 0u) << progress.back();
    EXPECT_NE(all_.err.find("5 frames of 640x480 in " + (scratch_->root() / "all").string() +
                            ", made in "),
              std::string::npos)
        << all_.err;
}

TEST(CaptureFramesRefused, ATimeAtOrPastTheShowsEndWritesNothing) {
    ScratchDir scratch;
    const ProcessResult result = runCapture({"frames", (scratch.root() / "out").string(), "--at",
                                             "3000,167000"});
    EXPECT_NE(result.status, 0);
    EXPECT_NE(result.err.find("167000"), std::string::npos) << result.err;
    EXPECT_FALSE(fs::exists(scratch.root() / "out" / frameName(3000)));
}

}  // namespace
