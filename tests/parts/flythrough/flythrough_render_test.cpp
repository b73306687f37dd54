// The whole part on the offscreen host, with small data files of its own: first frames, the
// water plane and the captions' ink.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "fly_view.h"
#include "flythrough_files.h"
#include "parts/flythrough/camera_path.h"
#include "parts/flythrough/flythrough_part.h"
#include "parts/flythrough/object_placements.h"
#include "parts/flythrough/terrain.h"
#include "resources/font.h"
#include "resources/textures.h"
#include "views/views.h"
#include "support/frame.h"
#include "support/heap_in_use.h"

namespace {

constexpr Rgb bottomColour = {0, 160, 80};  // data/bottom.bmp in flyTestPictures
constexpr Rgb rightColour = {0, 200, 0};    // data/right.bmp: the sky face ahead at heading 0

// Solid pictures and tiny models, or ramp pictures and 20 x 20 panels for every model.
enum class FlyFiles { solidAndTiny, rampsAndPanels };

class FlythroughTest : public ::testing::Test {
protected:
    FlythroughTest() { std::copy_n(objectPlacements, objectPlacementCount, savedPlacements); }

    void start(const Bytes& heightmap, FlyFiles files = FlyFiles::solidAndTiny) {
        writeFlythroughFiles(dir, heightmap);
        if (files == FlyFiles::rampsAndPanels) {
            writeFlythroughRamps(dir);
            for (const char* path : flyTestModels) dir.write(path, panelModelFile());
        }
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
        std::copy_n(savedPlacements, objectPlacementCount, objectPlacements);
    }
    // Puts the camera at (x, z) facing heading, as if the previous frame had ended there.
    static void placeCamera(float x, float z, float headingDeg = 0) {
        flyCamera = {};
        flyCamera.position = {x, 0, z};
        flyCamera.headingDeg = headingDeg;
    }
    // Every vertex of the landscape one colour, so that the ground shows its picture times it.
    static void paintGround(float grey) {
        for (float(&colour)[3] : terrainColours) colour[0] = colour[1] = colour[2] = grey;
    }
    static Frame drawAt(uint32_t ms) {
        flythroughDraw(ms);
        return readFrame();
    }

    ScratchDir dir;
    bool started = false;
    ObjectPlacement savedPlacements[objectPlacementCount];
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

// Looking west: a camera at (200, 160) on flat ground at heading 90 faces -x. Three panels
// stand 50 units ahead on the ground, turned by 90 degrees to face it: a horse, a rock and a
// tree, left to right on the screen, each with a grey of its own.
struct PanelRow {
    MeshModel* const* model;
    float z;
    float grey;
    int slot;  // the picture it wears; 0 for none
    const char* what;
};

constexpr float westHeading = 90;
constexpr float cameraX = 200, cameraZ = 160, panelX = 150;
const PanelRow westPanels[] = {
    {&horseModel, 185, 0.6f, 0, "horse panel"},
    {&rock2Model, 160, 0.8f, 8, "rock panel"},
    {&treeModel, 135, 0.4f, 9, "tree panel"},
};

// Every row of the table becomes one of the panels (the first repeated), at height groundY.
void placeWestPanels(float groundY) {
    for (int row = 0; row < objectPlacementCount; ++row) {
        const PanelRow& panel = westPanels[row < 3 ? row : 0];
        objectPlacements[row] = {panel.grey, 90, panelX, groundY, panel.z, panel.model};
    }
}

// Where pixel (x, y) of the westward view from eye height eyeY over flat ground at groundY
// meets a panel: its index and picture coordinates, -1 when it meets none, -2 when it passes
// within a few pixels of a panel's edge.
struct PanelHit {
    int panel;
    double s, t;
};

PanelHit westPanelAt(const Direction& d, double eyeY, double groundY) {
    const double k = (panelX - cameraX) / d.x;
    const double y = eyeY + k * d.y - groundY, z = cameraZ + k * d.z;
    constexpr double margin = 0.02;
    for (int i = 0; i < 3; ++i) {
        const double s = (westPanels[i].z - z + 10) / 20, t = (20 - y) / 20;
        if (s > margin && s < 1 - margin && t > margin && t < 1 - margin) return {i, s, t};
        if (s > -margin && s < 1 + margin && t > -margin && t < 1 + margin) return {-2, 0, 0};
    }
    return {-1, 0, 0};
}

// Where the ray meets the plane y = planeY ahead of the eye, inside the landscape's square
// with a margin; nothing when it misses, and edge set when it passes near the square's edge.
struct PlaneHit {
    bool inside = false, edge = false;
    double x = 0, z = 0;
};

PlaneHit westPlaneAt(const Direction& d, double eyeY, double planeY) {
    PlaneHit hit;
    if (d.y >= 0) return hit;
    const double k = (planeY - eyeY) / d.y;
    hit.x = cameraX + k * d.x;
    hit.z = cameraZ + k * d.z;
    const auto within = [](double v, double m) { return v > m && v < 315 - m; };
    hit.inside = within(hit.x, 2) && within(hit.z, 2);
    hit.edge = !hit.inside && within(hit.x, -2) && within(hit.z, -2);
    return hit;
}

TEST_F(FlythroughTest, LookingWestThePanelsTheGroundAndTheSkyFaceAheadLandWhereTheySay) {
    start(flatHeightmapFile(), FlyFiles::rampsAndPanels);
    placeWestPanels(0);
    paintGround(1);
    placeCamera(cameraX, cameraZ, westHeading);
    const Frame frame = drawAt(1000);
    ASSERT_EQ(flyCamera.position.y, 10.0f) << "the eye stood 10 above the flat ground";

    EXPECT_NEAR(frame.at(320, 100).b, flyRampBlue(3), 2) << "data/front.bmp ahead at heading 90";
    PixelTally sky, ground, panels[3];
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            const Direction d = pixelRay(x, y, westHeading);
            const PanelHit panel = westPanelAt(d, 10, 0);
            if (panel.panel == -2) continue;
            if (panel.panel >= 0) {
                const PanelRow& row = westPanels[panel.panel];
                // The horses' slot holds no picture: plain grey.
                const int grey = static_cast<int>(std::lround(255 * row.grey));
                const std::optional<Pixel> expected =
                    row.slot == 0 ? Pixel{grey, grey, grey}
                                  : rampPixel({row.slot, panel.s, panel.t, true}, flyRampSide,
                                              flyRampBlue(row.slot), row.grey);
                if (expected) panels[panel.panel].check(frame, x, y, *expected, row.what);
                continue;
            }
            const PlaneHit land = westPlaneAt(d, 10, 0);
            if (land.edge) continue;
            if (land.inside) {
                // The landscape's picture repeats every 4 cells, 20 units, along x and z.
                const std::optional<Pixel> expected =
                    rampPixel({5, land.x / 20, land.z / 20, true}, flyRampSide, flyRampBlue(5));
                if (expected) ground.check(frame, x, y, *expected, "ground");
                continue;
            }
            const std::optional<SlotTexel> face = skyAtPixel(x, y, westHeading);
            if (!face) continue;
            const std::optional<Pixel> expected =
                rampPixel(*face, flyRampSide, flyRampBlue(face->slot));
            if (expected) sky.check(frame, x, y, *expected, "sky");
        }
    }
    for (const PixelTally* tally : {&sky, &ground, &panels[0], &panels[1], &panels[2]}) {
        EXPECT_EQ(tally->wrong, 0) << tally->checked << " checked; first " << tally->firstWrong;
    }
    EXPECT_GT(sky.checked, 40000);
    EXPECT_GT(ground.checked, 40000);
    for (const PixelTally& panel : panels) EXPECT_GT(panel.checked, 15000);
}

TEST_F(FlythroughTest, TheWaterRepeatsItsPictureSixteenTimesOverTheLandscape) {
    // Flat ground at y = 15 painted black, so that the water alone shows, at half strength,
    // seen from 25 looking west; the panels stand behind the camera, facing away.
    start(heightmapFile([](int, int) { return static_cast<unsigned char>(30); }),
          FlyFiles::rampsAndPanels);
    for (ObjectPlacement& row : objectPlacements) row.x = 300;
    paintGround(0);
    placeCamera(cameraX, cameraZ, westHeading);
    const Frame frame = drawAt(1000);
    ASSERT_EQ(flyCamera.position.y, 25.0f);

    PixelTally water;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            const Direction d = pixelRay(x, y, westHeading);
            const PlaneHit surface = westPlaneAt(d, 25, 17.9);
            if (!surface.inside || !westPlaneAt(d, 25, 15).inside) continue;
            // s runs along +x and t along -z, 16 times across the 315 units.
            const std::optional<Pixel> expected =
                rampPixel({10, 16 * surface.x / 315, 16 * (315 - surface.z) / 315, true},
                          flyRampSide, flyRampBlue(10), 0.5);
            if (expected) water.check(frame, x, y, *expected, "water");
        }
    }
    EXPECT_EQ(water.wrong, 0) << water.checked << " checked; first " << water.firstWrong;
    EXPECT_GT(water.checked, 40000);
}

// One triangle 60000 times over, 1.8 MB a model, so that the four stand out on the heap.
Bytes heavyModelFile() {
    return modelFile({{0, 0, 0}, {0.1f, 0, 0}, {0, 0.1f, 0}},
                     std::vector<ModelFace>(60000, {{0, 1, 2}, {0, 1, 0}, {0, 0, 1}}));
}

TEST_F(FlythroughTest, TeardownDeletesThePicturesFreesTheModelsAndDisablesTheArrays) {
    writeFlythroughFiles(dir, flatHeightmapFile());
    const Bytes heavy = heavyModelFile();
    for (const char* path : flyTestModels) dir.write(path, heavy);
    startBlankFrame();
    const size_t heapBefore = heapInUse();
    flythroughInit();
    const size_t heapLoaded = heapInUse();
    std::vector<GLuint> pictures;
    for (const FlyPicture& picture : flyTestPictures) pictures.push_back(textureName(picture.slot));
    const GLenum arrays[] = {GL_VERTEX_ARRAY, GL_COLOR_ARRAY, GL_TEXTURE_COORD_ARRAY};
    for (const GLuint name : pictures) ASSERT_TRUE(glIsTexture(name)) << "texture " << name;
    for (const GLenum array : arrays) ASSERT_TRUE(glIsEnabled(array)) << "array 0x" << std::hex << array;

    flythroughTeardown();
    for (const GLuint name : pictures) EXPECT_FALSE(glIsTexture(name)) << "texture " << name;
    for (const GLenum array : arrays) EXPECT_FALSE(glIsEnabled(array)) << "array 0x" << std::hex << array;
    EXPECT_GT(heapLoaded, heapBefore + 7'000'000) << "the four models on the heap";
    EXPECT_LT(heapInUse(), heapBefore + 1'000'000) << "the models given back";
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

}  // namespace
