// The placement pass: objects stand on the ground, take its brightness and darken it.
#include <gtest/gtest.h>

#include "flythrough_files.h"
#include "parts/flythrough/object_placements.h"

namespace {

// Holds one vertex colour read back from the terrain, so the tests can compare red, green and blue
// one at a time.
struct Colour {
    float r, g, b;
};

// Reads the colour at the terrain corner that terrainCornerIndex picks for (x, z), which is the
// corner placeObjects darkens.
Colour colourUnder(float x, float z) {
    const float* c = terrainColours[terrainCornerIndex(x, z)];
    return {c[0], c[1], c[2]};
}

// A known landscape: the ground rises one unit for every five along x (y = x / 5), and every
// vertex is painted red 0.6, green 0.8, blue 0, so the ground's brightness is 0.7 everywhere.
class PlacementTest : public ::testing::Test {
protected:
    // The colours must be written after buildTerrain, because the build bakes its own lighting
    // into terrainColours and would overwrite them.
    void SetUp() override {
        // A byte of 2 * col gives height col, because heights are the byte halved. With columns 5
        // units apart that is y = x / 5, so a tree at x = 90 stands at y = 18.
        dir.write("data/rohan.raw",
                  heightmapFile([](int, int col) { return static_cast<unsigned char>(2 * col); }));
        ASSERT_EQ(buildTerrain("data/rohan.raw"), 1);
        // Each entry is bound as a reference to its three-float array, so the writes land in the
        // shared terrain table.
        for (float(&colour)[3] : terrainColours) {
            colour[0] = 0.6f;
            colour[1] = 0.8f;
            colour[2] = 0.0f;
        }
    }
    ScratchDir dir;
};

TEST_F(PlacementTest, ObjectsStandOnTheGroundWithItsBrightness) {
    // Both the heights and the darkening read the terrain built in SetUp, so placeObjects must run
    // after it.
    placeObjects();
    // Rows 0 to 2, trees at x = 90, 165 and 175, stand alone on their vertices.
    struct Case {
        int row;
        float y;
    };
    for (const Case c : {Case{0, 18}, {1, 33}, {2, 35}}) {
        const ObjectPlacement& p = objectPlacements[c.row];
        EXPECT_NEAR(p.y, c.y, 1e-4) << "row " << c.row;
        EXPECT_NEAR(p.brightness, 0.7f, 1e-6) << "row " << c.row;
    }
}

// The first tree takes the untouched 0.7. It then takes 0.5 off red, green and blue at its corner,
// so the second reads 0.7 - 0.5 = 0.2 and leaves red 0.6 - 1.0 = -0.4.
TEST_F(PlacementTest, TwoTreesOnOneSpotDarkenTheSecondAndTheGroundTwice) {
    placeObjects();
    const ObjectPlacement& first = objectPlacements[3];
    const ObjectPlacement& second = objectPlacements[4];
    ASSERT_EQ(first.x, second.x);
    ASSERT_EQ(first.z, second.z);
    EXPECT_NEAR(first.brightness, 0.7f, 1e-6);
    EXPECT_NEAR(second.brightness, 0.2f, 1e-6) << "the ground a half darker";
    const Colour after = colourUnder(165, 110);
    EXPECT_NEAR(after.r, -0.4f, 1e-6);
    EXPECT_NEAR(after.g, -0.2f, 1e-6);
    // Exact equality holds because 0 - 0.5 - 0.5 is exactly -1 in float.
    EXPECT_EQ(after.b, -1.0f) << "blue goes negative, unclamped";
}

TEST_F(PlacementTest, HorsesDarkenByAQuarterOtherModelsByAHalf) {
    struct Case {
        int row;
        float darkening;
        int slot;
    };
    // Each row's expected colour assumes only that row's object has darkened its corner.
    const Case cases[] = {{26, 0.25f, 7}, {35, 0.25f, 7}, {0, 0.5f, 9}, {36, 0.5f, 8}, {44, 0.5f, 8}};
    placeObjects();
    for (const Case& c : cases) {
        const ObjectPlacement& p = objectPlacements[c.row];
        const Colour after = colourUnder(p.x, p.z);
        EXPECT_NEAR(after.r, 0.6f - c.darkening, 1e-6) << "row " << c.row;
        EXPECT_NEAR(after.g, 0.8f - c.darkening, 1e-6) << "row " << c.row;
        // Blue starts at zero and 0.25 and 0.5 are exact in float, so EXPECT_EQ is exact here.
        EXPECT_EQ(after.b, -c.darkening) << "row " << c.row;
        EXPECT_EQ(placementTextureSlot(p), c.slot) << "row " << c.row;
    }
}

// Has no fixture and never calls placeObjects, so it checks the table's positions and models
// exactly as they stand.
TEST(PlacementTableTest, HoldsTwentySixTreesTenHorsesAndNineRocksOnTheTerrain) {
    int trees = 0, horses = 0, rocks = 0;
    for (const ObjectPlacement& p : objectPlacements) {
        trees += p.model == &treeModel;
        horses += p.model == &horseModel;
        rocks += p.model == &rock2Model || p.model == &rock3Model;
        // Uses half-open bounds, so an object at exactly terrainExtent fails.
        EXPECT_TRUE(p.x >= 0 && p.x < terrainExtent && p.z >= 0 && p.z < terrainExtent);
    }
    EXPECT_EQ(trees, 26);
    EXPECT_EQ(horses, 10);
    EXPECT_EQ(rocks, 9);
}

}  // namespace
