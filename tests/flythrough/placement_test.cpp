// The placement pass: objects stand on the ground, take its brightness and darken it.
#include <gtest/gtest.h>

#include "flythrough_files.h"
#include "parts/flythrough/object_placements.h"

namespace {

struct Colour {
    float r, g, b;
};

// Reads the colour of the terrain corner that terrainCornerIndex picks for (x, z), as the first
// three floats of that corner's entry in terrainColours.
Colour colourUnder(float x, float z) {
    const float* c = terrainColours[terrainCornerIndex(x, z)];
    return {c[0], c[1], c[2]};
}

class PlacementTest : public ::testing::Test {
protected:
    // Each test builds the terrain from the bumpy heightmap before anything is placed, and
    // buildTerrain must report 1 for the test to go on.
    void SetUp() override {
        dir.write("data/rohan.raw", bumpyHeightmapFile());
        ASSERT_EQ(buildTerrain("data/rohan.raw"), 1);
    }
    ScratchDir dir;
};

TEST_F(PlacementTest, ObjectsStandOnTheGroundWithItsBrightness) {
    placeObjects();
    // Rows 0 to 2 stand alone on their vertices, so they read the ground as built; re-read it
    // here after taking back their own darkening.
    for (int row = 0; row < 3; ++row) {
        const ObjectPlacement& p = objectPlacements[row];
        EXPECT_EQ(p.y, terrainHeightAt(p.x, p.z)) << "row " << row;
        EXPECT_NEAR(p.brightness, terrainBrightnessAt(p.x, p.z) + placementDarkening(p), 1e-6)
            << "row " << row;
    }
}

// The colour is read before placeObjects because placement writes its darkening into
// terrainColours, and the test compares against the ground as built.
TEST_F(PlacementTest, TwoTreesOnOneSpotDarkenTheSecondAndTheGroundTwice) {
    const Colour before = colourUnder(165, 110);
    placeObjects();
    const ObjectPlacement& first = objectPlacements[3];
    const ObjectPlacement& second = objectPlacements[4];
    ASSERT_EQ(first.x, second.x);
    ASSERT_EQ(first.z, second.z);
    // The first tree takes the mean of red and green under it, with blue left out.
    EXPECT_NEAR(first.brightness, 0.5f * (before.r + before.g), 1e-6);
    // The second tree reads ground the first has already lowered by 0.5, so it comes out half a
    // unit darker than the first.
    EXPECT_NEAR(second.brightness, first.brightness - 0.5f, 1e-6);
    const Colour after = colourUnder(165, 110);
    // Each tree takes 0.5 off red and green, so two trees on one spot take off 1.0.
    EXPECT_NEAR(after.r, before.r - 1.0f, 1e-6);
    EXPECT_NEAR(after.g, before.g - 1.0f, 1e-6);
    // An exact -1 holds only if blue under this spot starts at zero; each tree takes its 0.5 from
    // blue as well.
    EXPECT_EQ(after.b, -1.0f) << "blue goes negative, unclamped";
}

TEST_F(PlacementTest, HorsesDarkenByAQuarterOtherModelsByAHalf) {
    struct Case {
        int row;
        float darkening;
        int slot;
    };
    // Each case gives a table row, the darkening expected for it and the texture slot its model
    // draws with; rows 26 and 35 are horses.
    const Case cases[] = {{26, 0.25f, 7}, {35, 0.25f, 7}, {0, 0.5f, 9}, {36, 0.5f, 8}, {44, 0.5f, 8}};
    // Colours under each row are read before placeObjects runs, because placement alters them.
    Colour before[std::size(cases)];
    for (size_t i = 0; i < std::size(cases); ++i) {
        const ObjectPlacement& p = objectPlacements[cases[i].row];
        before[i] = colourUnder(p.x, p.z);
    }
    placeObjects();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const ObjectPlacement& p = objectPlacements[cases[i].row];
        const Colour after = colourUnder(p.x, p.z);
        EXPECT_NEAR(after.r, before[i].r - cases[i].darkening, 1e-6) << "row " << cases[i].row;
        EXPECT_NEAR(after.g, before[i].g - cases[i].darkening, 1e-6) << "row " << cases[i].row;
        // Exact equality again assumes blue starts at zero under each of these spots.
        EXPECT_EQ(after.b, -cases[i].darkening) << "row " << cases[i].row;
        EXPECT_EQ(placementTextureSlot(p), cases[i].slot) << "row " << cases[i].row;
    }
}

// No fixture here: the count goes by model pointer over the static table, and rocks count either
// rock model.
TEST(PlacementTableTest, HoldsTwentySixTreesTenHorsesAndNineRocksOnTheTerrain) {
    int trees = 0, horses = 0, rocks = 0;
    for (const ObjectPlacement& p : objectPlacements) {
        trees += p.model == &treeModel;
        horses += p.model == &horseModel;
        rocks += p.model == &rock2Model || p.model == &rock3Model;
        // Every placement must lie within [0, terrainExtent) on both x and z.
        EXPECT_TRUE(p.x >= 0 && p.x < terrainExtent && p.z >= 0 && p.z < terrainExtent);
    }
    EXPECT_EQ(trees, 26);
    EXPECT_EQ(horses, 10);
    EXPECT_EQ(rocks, 9);
}

}  // namespace
