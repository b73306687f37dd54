// The logo intro as a viewer sees it, through the real sequencer.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include "show_clock.h"
#include "resources/textures.h"
#include "support/frame.h"
#include "support/scratch_dir.h"
#include "support/test_files.h"

namespace {

// A logo whose every texel is distinct: red and green count x, blue counts y.
Rgb logoTexel(int x, int y) {
    return {static_cast<unsigned char>(x & 255), static_cast<unsigned char>(x >> 1),
            static_cast<unsigned char>(y * 2)};
}

class IntroTest : public ::testing::Test {
protected:
    void SetUp() override {
        BitmapFields logo;
        logo.width = 512;
        logo.height = 128;
        dir_.write("data/intro.bmp", bitmapFile(logo, logoTexel));
        dir_.write("data/font.sff", standardFontFile());
        restartShow();
    }
    void TearDown() override {
        // Leave no texture behind for the next test.
        if (partStarted) deleteTexture(1);
        deleteTexture(0);
    }

    ScratchDir dir_;
};

TEST_F(IntroTest, LogoShowsTexelForTexelOnBlackOnceFadedIn) {
    frameAtPartTime(0);
    frameAtPartTime(3000);
    const Frame frame = readFrame();
    int mismatches = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            const Pixel p = frame.at(x, y);
            const bool inLogo = x >= 64 && x < 576 && y >= 176 && y < 304;
            const Rgb want = inLogo ? logoTexel(x - 64, y - 176) : Rgb{0, 0, 0};
            if (p.r != want.r || p.g != want.g || p.b != want.b) {
                if (++mismatches <= 5) {
                    ADD_FAILURE() << "at (" << x << ", " << y << ") expected " << int(want.r) << ","
                                  << int(want.g) << "," << int(want.b) << " got " << p.r << ","
                                  << p.g << "," << p.b;
                }
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST_F(IntroTest, FadeInShowsTheLogoAtHalfBrightnessAfterOneSecond) {
    frameAtPartTime(0);
    EXPECT_EQ(readFrame().at(64 + 254, 176 + 100).r, 0) << "black at t = 0";
    frameAtPartTime(1000);
    const Pixel p = readFrame().at(64 + 254, 176 + 100);  // texel (254, 100): 254, 127, 200
    EXPECT_NEAR(p.r, 127, 1);
    EXPECT_NEAR(p.b, 100, 1);
}

TEST_F(IntroTest, FontOutlivesTheIntro) {
    frameAtPartTime(0);
    frameAtPartTime(7000);  // the intro ends in this frame
    ASSERT_EQ(currentPart, 1);
    EXPECT_FALSE(glIsTexture(textureName(1))) << "the logo is released";
    EXPECT_TRUE(glIsTexture(textureName(0))) << "the font stays for the later parts";
}

TEST_F(IntroTest, MissingLogoOrFontEndsTheProcessWithStatusOne) {
    for (const char* missing : {"data/intro.bmp", "data/font.sff"}) {
        std::filesystem::remove(missing);
        EXPECT_EXIT(frameAtPartTime(0), ::testing::ExitedWithCode(1), missing);
        SetUp();
    }
}

// Someone replacing the logo learns from the one line what is wrong with the new file; the
// font loader gives no reason, and its line stays the bare name.
TEST_F(IntroTest, ARefusedLogoEndsTheProcessWithTheReason) {
    BitmapFields logo;
    logo.width = 512;
    logo.height = 128;
    Bytes misplaced = bitmapFile(logo, logoTexel);
    patchLe(misplaced, 10, 20);  // pixel data offset
    BitmapFields deep = logo;
    deep.bitsPerPixel = 32;
    const struct {
        const char* file;
        Bytes bytes;
        const char* line;
    } cases[] = {
        {"data/intro.bmp", bitmapFile(deep, logoTexel),
         "^vellmora: cannot load data/intro.bmp: 32 bits per pixel, expected 24\n$"},
        {"data/intro.bmp", misplaced,
         "^vellmora: cannot load data/intro.bmp: pixel data offset 20 lies inside the headers, "
         "which end at byte 54\n$"},
        {"data/font.sff", Bytes(3, 0), "^vellmora: cannot load data/font.sff\n$"},
    };
    for (const auto& c : cases) {
        dir_.write(c.file, c.bytes);
        EXPECT_EXIT(frameAtPartTime(0), ::testing::ExitedWithCode(1), c.line);
        SetUp();
    }
}

}  // namespace
