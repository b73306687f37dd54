// What the skybox puts on the screen, each face a ramp picture of its own.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include "fly_view.h"
#include "parts/flythrough/skybox.h"
#include "resources/textures.h"
#include "views/views.h"
#include "support/frame.h"
#include "support/ramp_picture.h"
#include "support/scratch_dir.h"
#include "support/test_files.h"

namespace {

// Each face a ramp picture whose blue tells its slot.
constexpr int rampSide = 32;
int faceBlue(int slot) { return 20 * slot; }

class SkyboxTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int slot = 1; slot <= 6; ++slot) {
            const std::string path = "data/sky" + std::to_string(slot) + ".bmp";
            dir.write(path, rampPicture(rampSide, static_cast<unsigned char>(faceBlue(slot))));
            ASSERT_EQ(loadTexture(path.c_str(), slot), 1);
        }
        startBlankFrame();
    }
    void TearDown() override {
        for (int slot = 1; slot <= 6; ++slot) deleteTexture(slot);
        glDisable(GL_CULL_FACE);
        glDisable(GL_DEPTH_TEST);
    }

    static Frame drawAtHeading(float headingDeg) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        setView3D();
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glRotatef(-headingDeg, 0, 1, 0);
        drawSkybox();
        return readFrame();
    }

    ScratchDir dir;
};

TEST_F(SkyboxTest, TheFaceAheadFillsTheCentreAtEachQuarterTurn) {
    struct Case {
        float heading;
        int slot;
    };
    for (const Case c : {Case{0, 1}, {90, 3}, {180, 2}, {270, 4}}) {
        const Frame frame = drawAtHeading(c.heading);
        for (const auto& [x, y] : {std::pair{320, 240}, {100, 200}, {540, 280}}) {
            EXPECT_NEAR(frame.at(x, y).b, faceBlue(c.slot), 2)
                << "heading " << c.heading << " at " << x << "," << y;
        }
    }
}

TEST_F(SkyboxTest, CeilingAboveAndFloorBelowInEveryDirection) {
    for (const float heading : {0.0f, 45.0f, 135.0f, 300.0f}) {
        const Frame frame = drawAtHeading(heading);
        EXPECT_NEAR(frame.at(320, 5).b, faceBlue(6), 2) << "heading " << heading << ", top row";
        EXPECT_NEAR(frame.at(320, 474).b, faceBlue(5), 2) << "heading " << heading << ", bottom row";
    }
}

// Every pixel shows its face's picture at the place the box's geometry gives: a face turned,
// flipped or swapped, or walls that repeat where they should hold their edges (the rows along
// the ceiling and the floor), or a floor that does not repeat ten times, all show here.
TEST_F(SkyboxTest, EveryPixelShowsItsFacePictureWhereTheBoxPutsIt) {
    for (const float heading : {0.0f, 45.0f, 90.0f, 135.0f, 180.0f, 270.0f, 300.0f, 17.5f}) {
        const Frame frame = drawAtHeading(heading);
        PixelTally tally;
        // Every other pixel each way: the bands a fault shows in are several pixels wide.
        for (int y = 0; y < 480; y += 2) {
            for (int x = 0; x < 640; x += 2) {
                const std::optional<SlotTexel> texel = skyAtPixel(x, y, heading);
                if (!texel) continue;
                const std::optional<Pixel> expected =
                    rampPixel(*texel, rampSide, faceBlue(texel->slot));
                if (expected) tally.check(frame, x, y, *expected, "sky");
            }
        }
        EXPECT_EQ(tally.wrong, 0) << "heading " << heading << ", first " << tally.firstWrong;
        EXPECT_GT(tally.checked, 62000) << "heading " << heading;
    }
}

TEST_F(SkyboxTest, LeavesTheDepthBufferClearForWhatFollows) {
    drawAtHeading(0);
    // Far beyond the box's wall, yet drawn over it.
    glColor3f(1, 1, 1);
    glDepthFunc(GL_LEQUAL);
    glBegin(GL_QUADS);
    glVertex3f(-100, -100, -1900);
    glVertex3f(100, -100, -1900);
    glVertex3f(100, 100, -1900);
    glVertex3f(-100, 100, -1900);
    glEnd();
    const Frame frame = readFrame();
    const Pixel quad = frame.at(320, 240);
    EXPECT_EQ(quad.r + quad.g + quad.b, 3 * 255) << "a quad behind the wall";
    EXPECT_NEAR(frame.at(100, 240).b, faceBlue(1), 2) << "the wall beside it";
}

}  // namespace
