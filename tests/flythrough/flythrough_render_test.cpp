// The whole part on the offscreen host, with small data files of its own: first frames, the
// water plane, the captions' ink, and the exits on missing files.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include "flythrough_files.h"
#include "parts/flythrough/camera_path.h"
#include "parts/flythrough/fly_captions.h"
#include "parts/flythrough/flythrough_part.h"
#include "resources/font.h"
#include "resources/textures.h"
#include "views/views.h"
#include "support/frame.h"

namespace {

constexpr Rgb bottomColour = {0, 160, 80};  // data/bottom.bmp in flyTestPictures
constexpr Rgb rightColour = {0, 200, 0};    // data/right.bmp: the sky face ahead at heading 0

class FlythroughTest : public ::testing::Test {
protected:
    void start(const Bytes& heightmap) {
        writeFlythroughFiles(dir, heightmap);
        // The captions draw with the show's font, which an earlier part has loaded into slot 0.
        static const bool fontLoaded = [this] {
            dir.write("data/font.sff", standardFontFile());
            return loadFont("data/font.sff", 0) == 1;
        }();
        ASSERT_TRUE(fontLoaded);
        startBlankFrame();
        flyCamera = {};
        flythroughInit();
        started = true;
    }
    void TearDown() override {
        if (started) flythroughTeardown();
    }
    // Puts the camera at (x, z) facing -z, as if the previous frame had ended there.
    static void placeCamera(float x, float z) {
        flyCamera = {};
        flyCamera.position = {x, 0, z};
    }
    static Frame drawAt(uint32_t ms) {
        flythroughDraw(ms);
        return readFrame();
    }

    ScratchDir dir;
    bool started = false;
};

TEST_F(FlythroughTest, FirstFrameLooksOutFromTheOriginThenTheCameraIsOnItsPath) {
    start(flatHeightmapFile());
    // From (0, 0) facing -z there is no terrain ahead: the lower view is the sky box's floor,
    // drawn with its picture unaltered.
    const Frame first = drawAt(16);
    EXPECT_NEAR(first.at(320, 400).g, bottomColour.g, 2) << "sky box floor in the first frame";
    EXPECT_NEAR(first.at(320, 400).b, bottomColour.b, 2) << "sky box floor in the first frame";
    EXPECT_NEAR(first.at(320, 200).g, rightColour.g, 2) << "the face ahead at heading 0";
    EXPECT_NEAR(flyCamera.position.x, 160.0f, 0.01f) << "moved onto the path for frame two";
    EXPECT_NEAR(flyCamera.position.z, 314.5f, 0.01f);

    // From (160, 314.5) the terrain lies ahead: bottom.bmp times the baked green, no blue
    // left since the vertex colours have none.
    const Frame second = drawAt(32);
    EXPECT_EQ(second.at(320, 400).b, 0) << "terrain in the second frame";
    EXPECT_GT(second.at(320, 400).g, 20) << "terrain in the second frame";
    EXPECT_LT(second.at(320, 400).g, bottomColour.g) << "terrain in the second frame";
}

TEST_F(FlythroughTest, FirstFrameStandsTenAboveTheGroundAtTheOrigin) {
    start(heightmapFile([](int row, int col) {
        return static_cast<unsigned char>(row + col < 4 ? 100 : 0);
    }));
    drawAt(16);
    // The camera has moved on along x and z for the next frame, but y was set for this one.
    EXPECT_EQ(flyCamera.position.y, 60.0f);
}

TEST_F(FlythroughTest, WaterIsHalfTransparentFromAboveAndCulledFromBelow) {
    // A plateau at y = 20 along the far edge (z >= 300), low ground at y = 0 elsewhere: from the
    // plateau the camera (y = 30) looks down across the water plane at 17.9.
    start(heightmapFile([](int row, int) { return static_cast<unsigned char>(row >= 60 ? 40 : 0); }));
    placeCamera(160, 314.5f);
    const Frame above = drawAt(16);
    EXPECT_EQ(flyCamera.position.y, 30.0f) << "the camera stands above the water line";
    EXPECT_NEAR(above.at(320, 400).b, 128, 3) << "half of the water's blue";
    EXPECT_GT(above.at(320, 400).g, 10) << "the ground shows through";

    // Over low ground the camera (y = 10) is below the water line: the plane faces away.
    placeCamera(160, 200);
    const Frame below = drawAt(32);
    EXPECT_EQ(below.at(320, 400).b, 0) << "no water seen from below";
    EXPECT_GT(below.at(320, 400).g, 20) << "plain terrain";
}

TEST_F(FlythroughTest, DrawLeavesTheStateTheFadeExpects) {
    start(flatHeightmapFile());
    drawAt(3000);
    for (const GLenum cap : {GL_CULL_FACE, GL_DEPTH_TEST, GL_BLEND, GL_TEXTURE_2D, GL_LIGHTING}) {
        EXPECT_FALSE(glIsEnabled(cap)) << "capability 0x" << std::hex << cap;
    }
    // The fade then blackens the whole frame.
    drawFade(1.0f);
    const Frame frame = readFrame();
    EXPECT_EQ(frame.at(320, 240).g + frame.at(10, 470).g + frame.at(600, 20).b, 0);
}

// Columns that hold caption ink (red, which no scene colour has) in the caption's rows.
struct Ink {
    int left = 640, right = -1, rows = 0;
    float centre() const { return 0.5f * (left + right + 1); }
};

Ink inkOf(const Frame& frame) {
    Ink ink;
    for (int y = 0; y < 480; ++y) {
        bool inked = false;
        for (int x = 0; x < 640; ++x) {
            if (frame.at(x, y).r < 60) continue;
            inked = true;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
        }
        ink.rows += inked;
    }
    return ink;
}

TEST_F(FlythroughTest, CaptionsAppearOnlyInTheirWindowsAndSlide) {
    start(flatHeightmapFile());
    for (const uint32_t ms : {1500u, 2000u, 7000u, 8000u, 9000u, 30000u}) {
        EXPECT_EQ(inkOf(drawAt(ms)).rows, 0) << "no caption at " << ms << " ms";
    }
    struct Case {
        uint32_t ms;
        float centre;
    };
    // Alpha 1 at 3000 and 11500; half faded and 20 pixels out at 6500 and 13500.
    for (const Case c : {Case{3000, 320}, {6500, 340}, {11500, 320}, {13500, 300}}) {
        const Ink ink = inkOf(drawAt(c.ms));
        EXPECT_NEAR(ink.centre(), c.centre, 1.5f) << "at " << c.ms << " ms";
        EXPECT_EQ(ink.rows, 16) << "one line of 16-pixel glyphs at " << c.ms << " ms";
    }
    // At full opacity the ink is the text colour, white, from row 425 down.
    const Frame frame = drawAt(3000);
    int brightest = 0, firstRow = 480;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            if (frame.at(x, y).r < 60) continue;
            brightest = std::max(brightest, frame.at(x, y).r + frame.at(x, y).g + frame.at(x, y).b);
            firstRow = std::min(firstRow, y);
        }
    }
    EXPECT_GE(brightest, 3 * 254) << "full white";
    EXPECT_EQ(firstRow, 425) << "the line's top";
}

struct MissingCase {
    std::vector<std::string> missing;
    const char* named;
};

TEST(FlythroughDeathTest, AMissingFileEndsTheProcessBeforeAnyLaterLoad) {
    const MissingCase cases[] = {
        {{"data/rohan.raw", "data/right.bmp"}, "data/rohan.raw"},
        {{"data/left.bmp", "data/tree.bmp", "data/horse.mod"}, "data/left.bmp"},
        {{"data/water.bmp", "data/horse.mod"}, "data/water.bmp"},
        {{"data/rock3.mod", "data/tree.mod"}, "data/rock3.mod"},
        {{"data/tree.mod"}, "data/tree.mod"},
    };
    for (const MissingCase& c : cases) {
        ScratchDir dir;
        writeFlythroughFiles(dir, flatHeightmapFile(), c.missing);
        EXPECT_EXIT(flythroughInit(), ::testing::ExitedWithCode(1),
                    std::string("cannot load ") + c.named + "\n$")
            << c.named;
    }
}

TEST(FlythroughDeathTest, AShortHeightmapEndsTheProcess) {
    ScratchDir dir;
    Bytes heightmap = flatHeightmapFile();
    heightmap.resize(4000);
    writeFlythroughFiles(dir, heightmap);
    EXPECT_EXIT(flythroughInit(), ::testing::ExitedWithCode(1), "cannot load data/rohan.raw\n$");
}

}  // namespace

TEST(FlyCaptionEnvelopeTest, AlphaRisesHoldsAndFalls) {
    struct Case {
        uint32_t start, now;
        float alpha;
    };
    const Case cases[] = {{2000, 2001, 0.001f}, {2000, 2500, 0.5f}, {2000, 3000, 1.0f},
                          {2000, 6000, 1.0f},   {2000, 6500, 0.5f}, {2000, 6999, 0.001f},
                          {9000, 9001, 0.001f}, {23000, 27999, 0.001f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(flyCaptionAlpha(c.start, c.now), c.alpha, 1e-6) << c.start << " " << c.now;
    }
}

TEST(FlyCaptionEnvelopeTest, SlideEntersFromMinusFortyAndLeavesToPlusForty) {
    struct Case {
        uint32_t d;
        float slide;
    };
    const Case cases[] = {{1, -(40 - 0.04f)}, {500, -20}, {999, -0.04f}, {1000, 0},
                          {4000, 0},          {4500, 20}, {4999, 40 - 0.04f}, {5000, 40},
                          {5001, 0},          {90000, 0}};
    for (const Case& c : cases) {
        EXPECT_NEAR(flyCaptionSlide(c.d), c.slide, 1e-4) << "d = " << c.d;
    }
}
