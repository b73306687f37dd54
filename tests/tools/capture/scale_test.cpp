// vellmora-capture frames drawn larger: natively at twice the size, supersampled, and enlarged by
// whole pixels, each beside the plain 640 x 480 frame of the same show time.
#include <gtest/gtest.h>

#include <memory>

#include "capture_process.h"
#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

// In the orbit part: darts and a caption over the nebula, all hard-edged at 640 x 480 (the
// ring comes later; darts and text have the same kind of edges and cost fewer frames).
constexpr const char* showTime = "10000";
constexpr const char* frameFile = "frame-010000.png";

// Each 2 x 2 block of a picture twice the size averaged, rounding to nearest.
Picture halved(const Picture& large) {
    Picture small{large.width / 2, large.height / 2, {}};
    for (int y = 0; y < small.height; ++y) {
        for (int x = 0; x < small.width; ++x) {
            for (int c = 0; c < 3; ++c) {
                const int sum = large.at(2 * x, 2 * y)[c] + large.at(2 * x + 1, 2 * y)[c] +
                                large.at(2 * x, 2 * y + 1)[c] + large.at(2 * x + 1, 2 * y + 1)[c];
                small.rgb.push_back(static_cast<unsigned char>((sum + 2) / 4));
            }
        }
    }
    return small;
}

// Detail finer than the 640 x 480 grid: the mean squared difference between a picture twice
// that size and its own 2 x 2 block means. A picture enlarged by whole pixels has none.
double finerDetail(const Picture& large) {
    const Picture means = halved(large);
    double energy = 0;
    for (int y = 0; y < large.height; ++y) {
        for (int x = 0; x < large.width; ++x) {
            for (int c = 0; c < 3; ++c) {
                const double d = large.at(x, y)[c] - means.at(x / 2, y / 2)[c];
                energy += d * d;
            }
        }
    }
    return energy / (large.rgb.size());
}

// ffmpeg's SSIM over all planes of two pictures of the same size; -1 when it gives none.
double ssim(const fs::path& a, const fs::path& b) {
    const ProcessResult result =
        runProcess("ffmpeg", {"-hide_banner", "-i", a.string(), "-i", b.string(), "-lavfi",
                              "ssim", "-f", "null", "-"},
                   fs::current_path());
    const size_t all = result.err.find("All:");
    return all == std::string::npos ? -1 : std::stod(result.err.substr(all + 4));
}

class CaptureScaled : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        scratch_ = std::make_unique<ScratchDir>();
        for (const auto& [name, options] : runs) {
            std::vector<std::string> args = {"frames", (scratch_->root() / name).string(), "--at",
                                             showTime};
            args.insert(args.end(), options.begin(), options.end());
            const ProcessResult run = runCapture(args);
            failures_ += run.status == 0 ? "" : name + ": " + run.err;
        }
    }
    static void TearDownTestSuite() { scratch_.reset(); }

    static fs::path frame(const std::string& run) { return scratch_->root() / run / frameFile; }

    static inline const std::vector<std::pair<std::string, std::vector<std::string>>> runs = {
        {"plain", {}},
        {"native", {"--scale", "2"}},
        {"supersampled", {"--supersample", "2"}},
        {"pixels", {"--pixels", "2"}},
    };
    static std::unique_ptr<ScratchDir> scratch_;
    static std::string failures_;
};

std::unique_ptr<ScratchDir> CaptureScaled::scratch_;
std::string CaptureScaled::failures_;

TEST_F(CaptureScaled, EachRunWritesItsPictureAtItsSize) {
    ASSERT_EQ(failures_, "");
    const std::pair<std::string, int> widths[] = {
        {"plain", 640}, {"native", 1280}, {"supersampled", 640}, {"pixels", 1280}};
    for (const auto& [run, width] : widths) {
        const Picture picture = readPng(frame(run));
        EXPECT_EQ(picture.width, width) << run;
        EXPECT_EQ(picture.height, width * 3 / 4) << run;
    }
}

TEST_F(CaptureScaled, NativeIsTheSamePictureWithFinerDetail) {
    ASSERT_EQ(failures_, "");
    const Picture native = readPng(frame("native"));
    const Picture pixels = readPng(frame("pixels"));
    ASSERT_EQ(native.width, 1280);
    ASSERT_EQ(pixels.width, 1280);

    // The same composition: the native picture brought down to 640 x 480 is the plain one,
    // but for the pixels its edges and text cross.
    const fs::path down = scratch_->root() / "native-down.png";
    runProcess("ffmpeg", {"-v", "error", "-i", frame("native").string(), "-vf",
                          "scale=640:480:flags=area", down.string()},
               scratch_->root());
    const double similarity = ssim(down, frame("plain"));
    EXPECT_GE(similarity, 0.97) << "expected the native picture, brought down, to be the plain one";

    const double nativeDetail = finerDetail(native), pixelsDetail = finerDetail(pixels);
    EXPECT_EQ(pixelsDetail, 0) << "whole pixels add nothing finer than the 640 x 480 grid";
    EXPECT_GE(nativeDetail, 5.0) << "expected real detail inside the 640 x 480 pixels";
    std::printf("SSIM of the native picture brought down against the plain one: %.4f\n"
                "detail finer than 640 x 480 (mean square): native %.2f, whole pixels %.2f\n",
                similarity, nativeDetail, pixelsDetail);
}

TEST_F(CaptureScaled, WholePixelsAreThePlainPictureEnlarged) {
    ASSERT_EQ(failures_, "");
    const Picture plain = readPng(frame("plain"));
    const Picture pixels = readPng(frame("pixels"));
    ASSERT_EQ(pixels.width, 2 * plain.width);
    int differing = 0;
    for (int y = 0; y < pixels.height; ++y) {
        for (int x = 0; x < pixels.width; ++x) {
            for (int c = 0; c < 3; ++c) {
                differing += pixels.at(x, y)[c] != plain.at(x / 2, y / 2)[c];
            }
        }
    }
    EXPECT_EQ(differing, 0);
}

// Where the plain picture steps hard from one pixel to the next, the supersampled one has
// values in between: the four samples of an edge pixel fall on both sides.
TEST_F(CaptureScaled, SupersampledEdgesHaveValuesBetweenTheirSides) {
    ASSERT_EQ(failures_, "");
    const Picture plain = readPng(frame("plain"));
    const Picture smooth = readPng(frame("supersampled"));
    const Picture native = readPng(frame("native"));
    ASSERT_EQ(smooth.width, 640);
    ASSERT_EQ(native.width, 1280);
    EXPECT_TRUE(smooth.rgb == halved(native).rgb)
        << "expected the supersampled picture to be the native one's 2 x 2 means";

    int steps = 0, between = 0;
    for (int y = 0; y < plain.height; ++y) {
        for (int x = 0; x + 1 < plain.width; ++x) {
            const int a = plain.at(x, y)[1], b = plain.at(x + 1, y)[1];  // green: text and darts
            if (std::abs(a - b) < 96) continue;
            ++steps;
            const int low = std::min(a, b) + 8, high = std::max(a, b) - 8;
            const int s = smooth.at(x, y)[1], t = smooth.at(x + 1, y)[1];
            between += (s > low && s < high) || (t > low && t < high);
        }
    }
    ASSERT_GE(steps, 100) << "expected hard edges in the plain picture at " << showTime << " ms";
    EXPECT_GE(between * 10, steps * 3)
        << "expected in-between values at 30% of the " << steps << " hard steps or more, got "
        << between;
}

}  // namespace
