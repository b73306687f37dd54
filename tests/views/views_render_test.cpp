// What the shared view setups and the fade overlay do to the pixels.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <vector>

#include "views/views.h"
#include "support/frame.h"

namespace {

// Each test starts from the blank frame startBlankFrame sets up.
class ViewsTest : public ::testing::Test {
protected:
    void SetUp() override {
        startBlankFrame();
    }

    // Clears to a solid colour, then puts the clear colour back to transparent black so later
    // glClear calls, such as the 3D test's, clear to black.
    static void fillWith(float r, float g, float b) {
        glClearColor(r, g, b, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glClearColor(0, 0, 0, 0);
    }
};

struct FadeCase {
    float alpha;
    // The green channel expected after fading a frame of grey 200.
    int expected;  // of a 200 grey
};

TEST_F(ViewsTest, FadeScalesTheFrameByOneMinusAlpha) {
    // Traced: alpha 0.5 gives 200 × (1 − 0.5) = 100; alpha 1.5 still expects 0, not a negative
    // value.
    const FadeCase cases[] = {{0.0f, 200}, {0.5f, 100}, {1.0f, 0}, {1.5f, 0}};
    for (const FadeCase& c : cases) {
        fillWith(200 / 255.0f, 200 / 255.0f, 200 / 255.0f);
        setView2D();
        drawFade(c.alpha);
        const Frame frame = readFrame();
        // Two opposite corners and the centre, so the fade must cover the whole 640 × 480 frame.
        for (const auto& [x, y] : {std::pair{0, 0}, {639, 479}, {320, 240}}) {
            EXPECT_NEAR(frame.at(x, y).g, c.expected, 1) << "alpha " << c.alpha << " at " << x
                                                         << "," << y;
        }
    }
}

TEST_F(ViewsTest, ScreenSpaceHasItsOriginAtTheTopLeft) {
    setView2D();
    glPointSize(1);
    glColor3f(1, 0, 0);
    glBegin(GL_POINTS);
    // The half-pixel offsets put each point on a pixel centre, so exactly pixel (0, 0) and pixel
    // (639, 479) are lit.
    glVertex2f(0.5f, 0.5f);
    glEnd();
    glColor3f(0, 1, 0);
    glBegin(GL_POINTS);
    glVertex2f(639.5f, 479.5f);
    glEnd();
    const Frame frame = readFrame();
    EXPECT_EQ(frame.at(0, 0).r, 255) << "expected the red point in the top-left pixel";
    EXPECT_EQ(frame.at(639, 479).g, 255) << "expected the green point in the bottom-right pixel";
    // Pixel (0, 479) is where the red point would land if the vertical axis were flipped, so it
    // must stay black in both channels.
    EXPECT_EQ(frame.at(0, 479).r + frame.at(0, 479).g, 0);
}

TEST_F(ViewsTest, PerspectiveClipsGeometryNearerThanItsNearPlane) {
    // z = −1 must be clipped and z = −10 drawn, so the near plane lies between 1 and 10 units in
    // front of the eye.
    for (const float z : {-1.0f, -10.0f}) {
        // Cleared each pass so a quad drawn on an earlier pass cannot satisfy the check.
        glClear(GL_COLOR_BUFFER_BIT);
        setView3D();
        glColor3f(1, 1, 1);
        glBegin(GL_QUADS);
        glVertex3f(-0.5f, -0.5f, z);
        glVertex3f(0.5f, -0.5f, z);
        glVertex3f(0.5f, 0.5f, z);
        glVertex3f(-0.5f, 0.5f, z);
        glEnd();
        EXPECT_EQ(readFrame().at(320, 240).r, z == -1.0f ? 0 : 255) << "quad at z = " << z;
    }
}

// A host that draws the picture larger: the same screen-space drawing covers the same share of
// it, and the fade darkens all of it.
TEST(ViewsOnALargerPicture, KeepTheCompositionAndFillThePicture) {
    // Not a fixture test: closes whatever context is open and opens one at factor 2, which must be
    // 1280 × 960.
    offscreenClose();
    ASSERT_EQ(offscreenOpen(2), 1);
    ASSERT_EQ(offscreenPictureWidth(), 1280);
    ASSERT_EQ(offscreenPictureHeight(), 960);
    startBlankFrame();
    setView2D();
    glColor3f(1, 1, 1);
    glBegin(GL_QUADS);  // the bottom-right quarter, clockwise on the screen as parts draw it
    // Screen-space 320..640 by 240..480 must land on pixels 640..1279 by 480..959 of the doubled
    // picture.
    glVertex2i(320, 240);
    glVertex2i(640, 240);
    glVertex2i(640, 480);
    glVertex2i(320, 480);
    glEnd();
    std::vector<unsigned char> rgba(1280 * 960 * 4);
    offscreenReadPixels(rgba.data());
    // The red byte of pixel (x, y) in the row-major RGBA buffer, 1280 pixels a row.
    const auto red = [&](int x, int y) { return rgba[(static_cast<size_t>(y) * 1280 + x) * 4]; };
    EXPECT_EQ(red(639, 479), 0) << "expected black just above-left of the quarter";
    EXPECT_EQ(red(640, 480), 255) << "expected the quarter to start at the picture's middle";
    EXPECT_EQ(red(1279, 959), 255) << "expected the quarter to reach the bottom-right pixel";
    drawFade(0.5f);
    offscreenReadPixels(rgba.data());
    // 255 × (1 − 0.5) = 127.5, so 128 within 1.
    EXPECT_NEAR(red(1279, 959), 128, 1) << "expected the fade over the whole picture";

    // Reopens at the default size so tests after this one see a 640-wide picture again.
    offscreenClose();
    ASSERT_EQ(offscreenOpen(), 1);
    EXPECT_EQ(offscreenPictureWidth(), 640);
}

// Expects the matrix mode that startBlankFrame leaves selected.
TEST_F(ViewsTest, InitialStateSelectsTheTextureMatrix) {
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_TEXTURE);
}

}  // namespace
