// The dart model drawn on its own, unlit, so its vertex colours reach the screen.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include "orbit_scene.h"
#include "parts/orbit/dart_model.h"
#include "views/views.h"
#include "support/frame.h"

namespace {

TEST(DartModelTest, SeenFromItsLeftTheNoseIsGreenAndTheFinGrey) {
    startBlankFrame();
    setView3D();
    // 200 units away, nose turned to the right of the screen: model (x, y, z) lands at
    // (z, y, -x) before the move back.
    glTranslatef(0, 0, -200);
    glRotatef(90, 0, 1, 0);
    float before[16], after[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, before);
    drawDart();
    glGetFloatv(GL_MODELVIEW_MATRIX, after);
    const Frame frame = readFrame();

    // The model is drawn shifted by (0, 10, 10). Near the nose's point only the nose's three
    // faces lie; near the fin's top only the fin's.
    const ScreenPoint nose = project({50 + 10, 3 + 10, -200});
    const Pixel n = frame.at(static_cast<int>(nose.x), static_cast<int>(nose.y));
    EXPECT_EQ(n.r, 0) << "nose at " << nose.x << "," << nose.y;
    EXPECT_EQ(n.b, 0) << "nose at " << nose.x << "," << nose.y;
    EXPECT_GE(n.g, 115) << "nose at " << nose.x << "," << nose.y;
    const ScreenPoint fin = project({-58 + 10, 15 + 10, -200});
    const Pixel f = frame.at(static_cast<int>(fin.x), static_cast<int>(fin.y));
    EXPECT_GE(f.r, 120) << "fin at " << fin.x << "," << fin.y;
    EXPECT_EQ(f.r, f.g) << "fin at " << fin.x << "," << fin.y;
    EXPECT_EQ(f.r, f.b) << "fin at " << fin.x << "," << fin.y;
    EXPECT_EQ(frame.at(320, 100).r + frame.at(320, 100).g, 0) << "nothing above the dart";

    for (int i = 0; i < 16; ++i) EXPECT_EQ(after[i], before[i]) << "model-view element " << i;
    float colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_NEAR(colour[0], 128 / 255.0f, 1e-6) << "the last triangle's colour stays current";
    EXPECT_NEAR(colour[1], 128 / 255.0f, 1e-6);
    EXPECT_NEAR(colour[2], 128 / 255.0f, 1e-6);
}

}  // namespace
