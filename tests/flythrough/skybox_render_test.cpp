// What the skybox puts on the screen, one solid colour per face.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include "parts/flythrough/skybox.h"
#include "resources/textures.h"
#include "views/views.h"
#include "support/frame.h"
#include "support/scratch_dir.h"
#include "support/test_files.h"

namespace {

// The index is the texture slot the face's bitmap is loaded into, and the colours differ so that
// one sampled pixel names its face.
const Rgb faceColours[7] = {
    {0, 0, 0},        // slot 0 unused
    {200, 40, 40},    // 1: ahead at heading 0
    {40, 200, 40},    // 2: behind
    {40, 40, 200},    // 3: left
    {200, 200, 40},   // 4: right
    {40, 200, 200},   // 5: floor
    {200, 40, 200},   // 6: ceiling
};

void expectColour(const Pixel& p, const Rgb& c, const std::string& where) {
    EXPECT_NEAR(p.r, c.r, 2) << where;
    EXPECT_NEAR(p.g, c.g, 2) << where;
    EXPECT_NEAR(p.b, c.b, 2) << where;
}

class SkyboxTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Writes a 32 by 32 bitmap of one solid colour for each face and loads it into the slot of
        // the same number.
        for (int slot = 1; slot <= 6; ++slot) {
            const std::string path = "data/sky" + std::to_string(slot) + ".bmp";
            dir.write(path, solidBitmap(32, 32, faceColours[slot]));
            ASSERT_EQ(loadTexture(path.c_str(), slot), 1);
        }
        startBlankFrame();
    }
    // Deletes the six textures and switches off the culling and depth test that drawing may leave
    // on, so that later tests start without them.
    void TearDown() override {
        for (int slot = 1; slot <= 6; ++slot) deleteTexture(slot);
        glDisable(GL_CULL_FACE);
        glDisable(GL_DEPTH_TEST);
    }

    // Turning the world by -heading about y shows what a camera turned by +heading would see.
    static Frame drawAtHeading(float headingDeg) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        setView3D();
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        // The rotation follows setView3D, so it turns the scene in the view that function sets up.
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
    // A quarter turn to 90 brings the left face ahead, 180 the face behind, and 270 the right
    // face.
    for (const Case c : {Case{0, 1}, {90, 3}, {180, 2}, {270, 4}}) {
        const Frame frame = drawAtHeading(c.heading);
        // The centre and two points off to either side must all show the face ahead, so that face
        // covers a wide middle band.
        for (const auto& [x, y] : {std::pair{320, 240}, {100, 200}, {540, 280}}) {
            expectColour(frame.at(x, y), faceColours[c.slot],
                         "heading " + std::to_string(c.heading) + " at " + std::to_string(x) +
                             "," + std::to_string(y));
        }
    }
}

TEST_F(SkyboxTest, CeilingAboveAndFloorBelowInEveryDirection) {
    for (const float heading : {0.0f, 45.0f, 135.0f, 300.0f}) {
        const Frame frame = drawAtHeading(heading);
        const std::string what = "heading " + std::to_string(heading);
        // Rows 5 and 474 lie near the top and bottom edges, where only the ceiling and the floor
        // should show.
        expectColour(frame.at(320, 5), faceColours[6], what + ", top row");
        expectColour(frame.at(320, 474), faceColours[5], what + ", bottom row");
        // Every pixel is covered by some face: nothing of the black clear colour is left.
        int uncovered = 0;
        // Samples every fourth pixel in each direction, 160 by 120 points; a point counts as
        // uncovered only when its red, green and blue sum to zero.
        for (int y = 0; y < 480; y += 4) {
            for (int x = 0; x < 640; x += 4) uncovered += frame.at(x, y).r + frame.at(x, y).g +
                                                          frame.at(x, y).b == 0;
        }
        EXPECT_EQ(uncovered, 0) << what;
    }
}

TEST_F(SkyboxTest, LeavesTheDepthBufferClearForWhatFollows) {
    drawAtHeading(0);
    // Far beyond the box's wall, yet drawn over it.
    glColor3f(1, 1, 1);
    // At -1900 the quad lies beyond the box's wall, so it shows at the centre only if the skybox
    // left no nearer depth behind.
    glDepthFunc(GL_LEQUAL);
    glBegin(GL_QUADS);
    glVertex3f(-100, -100, -1900);
    glVertex3f(100, -100, -1900);
    glVertex3f(100, 100, -1900);
    glVertex3f(-100, 100, -1900);
    glEnd();
    const Frame frame = readFrame();
    expectColour(frame.at(320, 240), {255, 255, 255}, "a quad behind the wall");
    // At x = 100 the pixel falls outside the quad's projection and must still show the face ahead.
    expectColour(frame.at(100, 240), faceColours[1], "the wall beside it");
}

}  // namespace
