// The orbit part's frames on the offscreen host, with small pictures and a small font of the
// tests' own: the drifting backdrop, the dart groups, the ring, the captions, and the state a
// frame leaves for the fade.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "orbit_scene.h"
#include "parts/orbit/orbit_background.h"
#include "parts/orbit/orbit_part.h"
#include "parts/orbit/ring_mesh.h"
#include "resources/font.h"
#include "resources/textures.h"
#include "views/views.h"
#include "support/frame.h"
#include "support/ramp_picture.h"
#include "support/scratch_dir.h"
#include "support/test_files.h"

namespace {

Bytes blackPicture() { return solidBitmap(32, 32, {0, 0, 0}); }

class OrbitPartTest : public ::testing::Test {
protected:
    void start(const Bytes& background, const Bytes& ring) {
        dir.write("data/font.sff", standardFontFile());
        dir.write("data/quillfen-grup.bmp", background);
        dir.write("data/one_ring.bmp", ring);
        startBlankFrame();
        ASSERT_EQ(loadFont("data/font.sff", 0), 1);  // as the intro leaves it
        orbitPartInit();
        started = true;
        // The darts carry no normals and are lit with the current one; in the show nothing has
        // set it before them, so it is a fresh context's (0, 0, 1). The ring moves it.
        glNormal3f(0, 0, 1);
    }
    void TearDown() override {
        if (!started) return;
        orbitPartTeardown();
        deleteTexture(0);
    }
    static Frame drawAt(uint32_t t) {
        orbitPartDraw(t);
        return readFrame();
    }

    ScratchDir dir;
    bool started = false;
};

struct LayerTexCoord {
    double s, t;
};

// A pixel centre's texture coordinate on a layer whose quad maps the screen onto
// sPerPixel x tPerPixel, turned by degrees about the texture origin and then shifted.
LayerTexCoord layerAt(double x, double y, double sPerPixel, double tPerPixel, double degrees,
                      double shiftS, double shiftT) {
    const double u = (x + 0.5) * sPerPixel, v = (y + 0.5) * tPerPixel;
    const double a = degrees * std::numbers::pi / 180;
    return {std::cos(a) * u - std::sin(a) * v + shiftS, std::sin(a) * u + std::cos(a) * v + shiftT};
}

TEST_F(OrbitPartTest, BackgroundLayersShowThePictureAsTheirQuadsSayThenDriftAndTurn) {
    start(rampPicture(), blackPicture());
    for (const uint32_t t : {0u, 5000u, 43210u}) {
        drawBackgroundLayers(t);
        const Frame frame = readFrame();
        const double p = 0.0001 * t, q = 0.0002 * t;
        int checked = 0;
        for (int y = 3; y < 480; y += 19) {
            for (int x = 5; x < 640; x += 23) {
                const LayerTexCoord one = layerAt(x, y, 2.5 / 640, 1.875 / 480, 0.001 * t, q, p);
                const LayerTexCoord two = layerAt(x, y, 1.5 / 640, 0.8 / 480, -0.002 * t, p, q);
                const double r1 = rampAt(one.s), r2 = rampAt(two.s);
                const double g1 = rampAt(one.t), g2 = rampAt(two.t);
                if (r1 < 0 || r2 < 0 || g1 < 0 || g2 < 0) continue;
                ++checked;
                const Pixel got = frame.at(x, y);
                ASSERT_NEAR(got.r, r1 + r2, 3) << "red (s of both layers) at " << x << "," << y
                                               << ", t = " << t;
                ASSERT_NEAR(got.g, g1 + g2, 3) << "green (t of both layers) at " << x << ","
                                               << y << ", t = " << t;
            }
        }
        EXPECT_GT(checked, 300) << "t = " << t;
    }
}

TEST_F(OrbitPartTest, DartGroupsEnterFromOutsideTheView) {
    start(rampPicture(), blackPicture());
    // At the start of the first two windows the darts sit on orbits of 500 and 600 units,
    // wholly off screen: the frame is the backdrop alone.
    for (const uint32_t t : {0u, 10000u}) {
        drawBackgroundLayers(t);
        const Frame backdrop = readFrame();
        const Frame frame = drawAt(t);
        EXPECT_TRUE(frame.rgba == backdrop.rgba) << "t = " << t;
    }
}

struct DartGroup {
    uint32_t t;
    int darts;
    double radius, phase, spacing, depth, spin;
    double material[3];
};

// The lit colour of a whole dart: its normal is (0, 0, 1) turned with the dart, the light and
// the half vector both lie along +z, ambient 0.5, shininess 9, white specular.
Pixel litDartColour(const double material[3], double spin) {
    const double facing = std::cos(spin * std::numbers::pi / 180);
    const double diffuse = std::max(facing, 0.0);
    const double specular = facing > 0 ? std::pow(facing, 9) : 0;
    int channel[3];
    for (int c = 0; c < 3; ++c) {
        channel[c] = static_cast<int>(
            std::lround(255 * std::min(1.0, material[c] * (0.5 + diffuse) + specular)));
    }
    return {channel[0], channel[1], channel[2]};
}

TEST_F(OrbitPartTest, HoldingDartsSitEvenlySpacedOnTheirOrbitInOneLitShade) {
    start(blackPicture(), blackPicture());
    const DartGroup groups[] = {
        { 6500, 3, 150,  1.625, 2.094,     -400, 130, {0.961, 0.699, 0.242}},  // ambient only
        {16000, 7, 200, 20,     0.8974286, -500, 320, {0.586, 0.59,  0.733}},
        {27000, 9, 250,  6.75,  0.698,     -600, 540, {0.958, 0.563, 0.216}},  // ambient only
    };
    for (const DartGroup& g : groups) {
        const Frame frame = drawAt(g.t);
        const Pixel expected = litDartColour(g.material, g.spin);
        // A point inside both the body and the wing, whatever way the dart is turned.
        const Point3 inside = spun({0, 3 + 10, 0 + 10}, g.spin);
        for (int k = 0; k < g.darts; ++k) {
            const double angle = k * g.spacing + g.phase;
            const ScreenPoint at = project({g.radius * std::cos(angle) + inside.x,
                                            g.radius * std::sin(angle) + inside.y,
                                            g.depth + inside.z});
            const Pixel got = frame.at(static_cast<int>(at.x), static_cast<int>(at.y));
            SCOPED_TRACE(testing::Message() << "t = " << g.t << ", dart " << k << " at "
                                            << at.x << "," << at.y);
            EXPECT_NEAR(got.r, expected.r, 3);
            EXPECT_NEAR(got.g, expected.g, 3);
            EXPECT_NEAR(got.b, expected.b, 3);
        }
        EXPECT_EQ(frame.at(320, 240).r + frame.at(320, 240).g, 0)
            << "the orbit's centre is empty, t = " << g.t;
    }
}

struct Box {
    int left, top, right, bottom;
};

// The ring's extent on the screen: the projections of all its grid points, spun and moved back,
// clipped to the screen.
Box expectedRingBox(double spin, double z) {
    double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
    for (const Vec3& p : ringPositions) {
        Point3 e = spun({p.x, p.y, p.z}, spin);
        e.z += z;
        const ScreenPoint s = project(e);
        left = std::min(left, s.x);
        right = std::max(right, s.x);
        top = std::min(top, s.y);
        bottom = std::max(bottom, s.y);
    }
    return {std::max(0, static_cast<int>(left)), std::max(0, static_cast<int>(top)),
            std::min(639, static_cast<int>(right)), std::min(479, static_cast<int>(bottom))};
}

// Pixels with red in them: the ring over a black backdrop (captions carry no red).
Box redBox(const Frame& frame) {
    Box box = {640, 480, -1, -1};
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            if (frame.at(x, y).r <= 16) continue;
            box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
                   std::max(box.bottom, y)};
        }
    }
    return box;
}

TEST_F(OrbitPartTest, RingBacksAwayTo150UnitsThenSpinsThere) {
    start(blackPicture(), solidBitmap(32, 32, {200, 200, 200}));
    struct RingPlace {
        uint32_t t;
        double z;
    };
    const RingPlace places[] = {{31250, -75}, {32500, -150}, {40000, -150}, {57999, -150}};
    for (const RingPlace& place : places) {
        const Box expected = expectedRingBox(0.05 * place.t + 35, place.z);
        const Box got = redBox(drawAt(place.t));
        SCOPED_TRACE(testing::Message() << "t = " << place.t);
        EXPECT_NEAR(got.left, expected.left, 2);
        EXPECT_NEAR(got.top, expected.top, 2);
        EXPECT_NEAR(got.right, expected.right, 2);
        EXPECT_NEAR(got.bottom, expected.bottom, 2);
    }
}

TEST_F(OrbitPartTest, RingIsTexturedAndLitWithWhiteHighlightsOverThePicture) {
    // Red on the left half of the picture, blue on the right, no green anywhere: green on the
    // screen can only be specular light added after texturing.
    BitmapFields fields;
    start(blackPicture(), bitmapFile(fields, [](int x, int) {
              return x < 16 ? Rgb{255, 0, 0} : Rgb{0, 0, 255};
          }));
    const Frame frame = drawAt(36500);  // no caption
    int red = 0, blue = 0, highlight = 0, darkestRed = 255, brightestRed = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            const Pixel p = frame.at(x, y);
            if (p.g > 150) ++highlight;
            if (p.g > 10) continue;
            if (p.r > 40 && p.b < 10) {
                ++red;
                darkestRed = std::min(darkestRed, p.r);
                brightestRed = std::max(brightestRed, p.r);
            }
            if (p.b > 20 && p.r < 10) ++blue;
        }
    }
    EXPECT_GT(red, 1000) << "pixels of the picture's red half";
    EXPECT_GT(blue, 1000) << "pixels of the picture's blue half";
    EXPECT_GT(highlight, 20) << "white highlights";
    EXPECT_GT(brightestRed - darkestRed, 80) << "shading from the light";
}

struct CaptionLine {
    uint32_t t;
    const char* text;
    int centre, top;
    double alpha;
};

TEST_F(OrbitPartTest, CaptionsFadeAndSlideInPairsInTheirGreen) {
    start(blackPicture(), solidBitmap(32, 32, {200, 200, 200}));
    const CaptionLine lines[] = {
        { 2500, "We started in 1991",          300, 215, 0.5},
        { 2500, "With Fjordcon...,",           340, 240, 0.5},
        { 3000, "We started in 1991",          320, 215, 1},
        { 3000, "With Fjordcon...,",           320, 240, 1},
        { 5500, "We started in 1991",          340, 215, 0.5},
        { 5500, "With Fjordcon...,",           300, 240, 0.5},
        {12500, "In 2006 we came",             340, 215, 0.5},
        {12500, "to Stormvale,",               300, 240, 0.5},
        {43000, "Why do a DEMO?",              320, 425, 1},
        {43000, "For the love of Stormvale,",  320, 450, 1},
        {55250, "Lets take a trip outside",    310, 425, 0.75},
        {55250, "and into the woods.",         330, 450, 0.75},
    };
    for (const CaptionLine& line : lines) {
        SCOPED_TRACE(testing::Message() << "t = " << line.t << ", \"" << line.text << "\"");
        const Frame frame = drawAt(line.t);
        // Ink is green over whatever lies beneath: the backdrop is black, and the darts and
        // the ring are redder than they are green.
        int left = 640, right = -1;
        std::vector<int> greens, blues;
        for (int y = line.top + 2; y < line.top + 14; ++y) {
            for (int x = 0; x < 640; ++x) {
                const Pixel p = frame.at(x, y);
                if (p.g <= p.r + 40) continue;
                left = std::min(left, x);
                right = std::max(right, x);
                greens.push_back(p.g);
                blues.push_back(p.b);
            }
        }
        ASSERT_FALSE(greens.empty()) << "no ink";
        const int width = textWidth(line.text);  // the last glyph's gap is not inked
        EXPECT_NEAR(left, line.centre - (width >> 1), 1);
        EXPECT_NEAR(right, line.centre - (width >> 1) + width - 3, 1);
        std::nth_element(greens.begin(), greens.begin() + greens.size() / 2, greens.end());
        std::nth_element(blues.begin(), blues.begin() + blues.size() / 2, blues.end());
        EXPECT_NEAR(greens[greens.size() / 2], line.alpha * 255, 3);
        EXPECT_NEAR(blues[blues.size() / 2], line.alpha * 0.3 * 255, 3);
    }
}

GLint textureEnvironment() {
    GLint mode = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
    return mode;
}

TEST_F(OrbitPartTest, CaptionsEndAfterTheirLastMillisecondAndNoneFollowsTheLast) {
    start(blackPicture(), solidBitmap(32, 32, {200, 200, 200}));
    // In its last millisecond a pair is drawn at a thousandth of its opacity, which rounds
    // away on the screen; drawText leaves GL_REPLACE and its colour's alpha behind.
    orbitPartDraw(5999);
    EXPECT_EQ(textureEnvironment(), GL_REPLACE);
    float colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_NEAR(colour[3], 0.001f, 1e-5);
    for (const uint32_t t : {6000u, 31999u, 56000u, 57999u}) {
        const Frame frame = drawAt(t);
        EXPECT_EQ(textureEnvironment(), GL_MODULATE) << "no text drawn at t = " << t;
        int ink = 0;
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) ink += frame.at(x, y).g > frame.at(x, y).r + 40;
        }
        EXPECT_EQ(ink, 0) << "green pixels at t = " << t;
    }
}

TEST_F(OrbitPartTest, FrameLeavesTheStateTheFadeExpects) {
    start(rampPicture(), solidBitmap(32, 32, {200, 200, 200}));
    for (const uint32_t t : {0u, 5000u, 15000u, 31000u, 40000u, 57999u}) {
        SCOPED_TRACE(testing::Message() << "t = " << t);
        orbitPartDraw(t);
        for (const GLenum cap : {GL_DEPTH_TEST, GL_CULL_FACE, GL_LIGHTING, GL_LIGHT0, GL_BLEND,
                                 GL_TEXTURE_2D}) {
            EXPECT_FALSE(glIsEnabled(cap)) << "capability 0x" << std::hex << cap;
        }
        GLint value = 0;
        glGetIntegerv(GL_LIGHT_MODEL_COLOR_CONTROL, &value);
        EXPECT_EQ(value, GL_SINGLE_COLOR);
        glGetIntegerv(GL_SHADE_MODEL, &value);
        EXPECT_EQ(value, GL_SMOOTH);
        glGetIntegerv(GL_MATRIX_MODE, &value);
        EXPECT_EQ(value, GL_MODELVIEW);
        float modelview[16], projection[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
        glGetFloatv(GL_PROJECTION_MATRIX, projection);
        // The identity, and the screen-space orthographic view with y down.
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        const float screen[16] = {2 / 640.0f, 0, 0, 0, 0, -2 / 480.0f, 0, 0,
                                  0, 0, -2, 0, -1, 1, -1, 1};
        for (int i = 0; i < 16; ++i) {
            EXPECT_NEAR(modelview[i], identity[i], 1e-6) << "model-view element " << i;
            EXPECT_NEAR(projection[i], screen[i], 1e-6) << "projection element " << i;
        }
    }
}

}  // namespace
