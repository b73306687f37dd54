// The capture's picture filters on small fixtures: the area average of a supersampled picture
// and the whole-pixel enlargement of the period look.
#include <gtest/gtest.h>

#include <vector>

#include "tools/capture/picture.h"

namespace {

using Bytes = std::vector<unsigned char>;

// A width x height RGBA picture whose pixel (x, y) is {r, g, b, a} = value(x, y) in all four.
template <typename Value>
Bytes pictureOf(int width, int height, Value value) {
    Bytes rgba;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) rgba.insert(rgba.end(), 4, value(x, y));
    }
    return rgba;
}

TEST(CapturePicture, AveragingDownGivesEachBlocksMeanRoundedToNearest) {
    // 4 x 2 by blocks of 2: a hard edge, a step of 1 that rounds up, a half-covered block.
    const Bytes drawn = pictureOf(6, 4, [](int x, int y) {
        static const unsigned char rows[4][6] = {{0, 0, 255, 255, 10, 11},
                                                 {0, 0, 255, 255, 10, 11},
                                                 {0, 255, 9, 9, 0, 255},
                                                 {0, 255, 9, 10, 0, 255}};
        return rows[y][x];
    });
    Bytes out(3 * 2 * 4);
    averageDown(drawn.data(), 6, 4, 2, out.data());
    const Bytes expected = pictureOf(3, 2, [](int x, int y) {
        static const unsigned char rows[2][3] = {{0, 255, 11}, {128, 9, 128}};
        return rows[y][x];
    });
    EXPECT_EQ(out, expected);
}

TEST(CapturePicture, AveragingByFourMixesSixteenSamples) {
    // One lit sample in sixteen: 255 / 16 = 15.9, an edge value the plain picture cannot have.
    const Bytes drawn = pictureOf(4, 4, [](int x, int y) { return x == 3 && y == 0 ? 255 : 0; });
    Bytes out(4);
    averageDown(drawn.data(), 4, 4, 4, out.data());
    EXPECT_EQ(out, Bytes(4, 16));
}

TEST(CapturePicture, EnlargingRepeatsEachPixelAsABlock) {
    const Bytes small = pictureOf(2, 2, [](int x, int y) { return 10 * (2 * y + x) + 1; });
    Bytes out(6 * 6 * 4);
    enlargeByPixels(small.data(), 2, 2, 3, out.data());
    EXPECT_EQ(out, pictureOf(6, 6, [](int x, int y) { return 10 * (2 * (y / 3) + x / 3) + 1; }));
}

TEST(CapturePicture, SizesFollowTheOptions) {
    struct Case {
        int scale, supersample, pixels, drawScale, width, height;
    };
    const Case cases[] = {
        {1, 1, 1, 1, 640, 480},
        {3, 1, 1, 3, 1920, 1440},
        {2, 2, 1, 4, 1280, 960},
        {1, 4, 1, 4, 640, 480},
        {1, 1, 2, 1, 1280, 960},
    };
    for (const Case& c : cases) {
        CaptureArgs args;
        args.scale = c.scale;
        args.supersample = c.supersample;
        args.pixels = c.pixels;
        EXPECT_EQ(capturedDrawScale(args), c.drawScale) << c.scale << c.supersample << c.pixels;
        EXPECT_EQ(capturedWidth(args), c.width) << c.scale << c.supersample << c.pixels;
        EXPECT_EQ(capturedHeight(args), c.height) << c.scale << c.supersample << c.pixels;
        std::string error;
        EXPECT_EQ(checkPictureArgs(args, error), 1) << error;
    }
}

TEST(CapturePicture, WholePixelsDoNotGoWithDrawingLarger) {
    CaptureArgs args;
    args.pixels = 2;
    for (int* larger : {&args.scale, &args.supersample}) {
        *larger = 2;
        std::string error;
        EXPECT_EQ(checkPictureArgs(args, error), 0);
        EXPECT_NE(error.find("--pixels"), std::string::npos) << error;
        *larger = 1;
    }
}

}  // namespace
