// What drawModel puts on the pixels, in the 2D view so that positions are pixels.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include "resources/model.h"
#include "resources/textures.h"
#include "views/views.h"
#include "support/frame.h"
#include "support/scratch_dir.h"
#include "support/test_files.h"

namespace {

// A right triangle with its right angle at (100, 100), legs of 400 and 300 pixels.
const std::vector<Vec3> corners = {{100, 100, 0}, {500, 100, 0}, {100, 400, 0}};

class ModelDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        startBlankFrame();
        setView2D();
        glColor3f(1, 1, 1);
    }

    MeshModel* load(const std::vector<Vec3>& vertices, const std::vector<ModelFace>& faces) {
        dir.write("data/test.mod", modelFile(vertices, faces));
        return loadModel("data/test.mod");
    }

    static int litPixels(const Frame& frame) {
        int lit = 0;
        for (int y = 0; y < pictureHeight; ++y) {
            for (int x = 0; x < pictureWidth; ++x) lit += frame.at(x, y).r > 0;
        }
        return lit;
    }

    ScratchDir dir;
};

TEST_F(ModelDrawTest, OneFaceDrawsOneTriangle) {
    MeshModel* model = load(corners, {{{0, 1, 2}, {}, {}}});
    ASSERT_NE(model, nullptr);
    drawModel(model);
    freeModel(model);

    const Frame frame = readFrame();
    EXPECT_EQ(frame.at(150, 150).r, 255) << "inside the triangle";
    EXPECT_EQ(frame.at(400, 350).r, 0) << "beyond its long side";
    EXPECT_EQ(frame.at(99, 150).r + frame.at(150, 99).r, 0) << "beyond its legs";
    EXPECT_NEAR(litPixels(frame), 400 * 300 / 2, 400) << "one triangle's area";
}

TEST_F(ModelDrawTest, NoFacesDrawsNothing) {
    MeshModel* model = load(corners, {});
    ASSERT_NE(model, nullptr);
    drawModel(model);
    freeModel(model);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "an unbalanced begin/end";
    EXPECT_EQ(litPixels(readFrame()), 0);
}

// The texture's red is 256 s - 0.5 and its green 256 t - 0.5 (t = 0 at the top), so a pixel
// tells which coordinates reached it.
Rgb coordinateColour(int x, int y) {
    return {static_cast<unsigned char>(x), static_cast<unsigned char>(y), 0};
}

struct CornerCase {
    int vertex;  // which of `corners` the face's corner names
    float s, t;
};

TEST_F(ModelDrawTest, CornerKPairsItsVertexWithSkAndTk) {
    BitmapFields header;
    header.width = 256;
    header.height = 256;
    dir.write("data/coordinates.bmp", bitmapFile(header, coordinateColour));
    ASSERT_EQ(loadTexture("data/coordinates.bmp", 1), 1);

    // Corner 0 names vertex 2, so vertex 2 must show (s[0], t[0]), and so on.
    const CornerCase expected[] = {{2, 0.1f, 0.8f}, {1, 0.5f, 0.2f}, {0, 0.9f, 0.5f}};
    MeshModel* model = load(corners, {{{2, 1, 0}, {0.1f, 0.5f, 0.9f}, {0.8f, 0.2f, 0.5f}}});
    ASSERT_NE(model, nullptr);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    drawModel(model);
    glDisable(GL_TEXTURE_2D);
    freeModel(model);
    deleteTexture(1);

    // A pixel just inside each corner, and the coordinates interpolated to its centre.
    const int probes[3][2] = {{102, 102}, {490, 102}, {102, 390}};
    const Frame frame = readFrame();
    for (const auto& [px, py] : probes) {
        const float x = px + 0.5f, y = py + 0.5f;
        // Barycentric weights of the three vertices for the right triangle above.
        const float w1 = (x - 100) / 400, w2 = (y - 100) / 300, w0 = 1 - w1 - w2;
        const float weight[3] = {w0, w1, w2};
        float s = 0, t = 0;
        for (const CornerCase& c : expected) {
            s += weight[c.vertex] * c.s;
            t += weight[c.vertex] * c.t;
        }
        const Pixel got = frame.at(px, py);
        EXPECT_NEAR(got.r, 256 * s - 0.5f, 2) << "s at " << px << "," << py;
        EXPECT_NEAR(got.g, 256 * t - 0.5f, 2) << "t at " << px << "," << py;
    }
}

}  // namespace
