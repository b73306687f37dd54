// The terrain's arrays, baked light and samplers, built from heightmaps the tests write.
#include <gtest/gtest.h>

#include <cmath>

#include "flythrough_files.h"
#include "parts/flythrough/terrain.h"

namespace {

struct GroundPoint {
    float x, z;
};

// Cosine between straight up and the direction from p to the light point, worked out here in
// double precision.
double upwardCosineToLight(const Vec3& p) {
    // The light point is (-500, 1000, 500). At the origin this gives 1000 / sqrt(1.5e6), about
    // 0.816, so flat green there is about 0.653.
    const double dx = -500.0 - p.x, dy = 1000.0 - p.y, dz = 500.0 - p.z;
    return dy / std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The height of the plane through three grid vertices at (x, z).
double planeHeight(const Vec3& a, const Vec3& b, const Vec3& c, double x, double z) {
    const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
    const double vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
    // The cross product of the two edges is the plane's normal. Solving n·(P - a) = 0 for y gives
    // the height; ny is never zero because grid vertices never share one line in x and z.
    const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
    return a.y - (nx * (x - a.x) + nz * (z - a.z)) / ny;
}

// Vertices are stored row by row: the row steps along z and the column along x.
const Vec3& vertexAt(int row, int col) { return terrainPositions[row * terrainSide + col]; }

class TerrainTest : public ::testing::Test {
protected:
    void build(const Bytes& heightmap) {
        dir.write("data/rohan.raw", heightmap);
        ASSERT_EQ(buildTerrain("data/rohan.raw"), 1);
    }
    ScratchDir dir;
};

TEST_F(TerrainTest, FlatGroundIsGreenTimesTheCosineTowardTheLight) {
    build(flatHeightmapFile());
    for (int i = 0; i < terrainVertexCount; ++i) {
        const Vec3& p = terrainPositions[i];
        ASSERT_EQ(p.y, 0.0f) << "vertex " << i;
        // The flat build spaces vertices 5 units apart in both x and z, with the column index
        // giving x and the row index giving z.
        ASSERT_EQ(p.x, 5.0f * (i % terrainSide)) << "vertex " << i;
        ASSERT_EQ(p.z, 5.0f * (i / terrainSide)) << "vertex " << i;
        const double expectedGreen = 0.8 * upwardCosineToLight(p);
        ASSERT_EQ(terrainColours[i][0], 0.0f) << "vertex " << i;
        ASSERT_NEAR(terrainColours[i][1], expectedGreen, 1e-5) << "vertex " << i;
        ASSERT_EQ(terrainColours[i][2], 0.0f) << "vertex " << i;
    }
    for (const GroundPoint p : {GroundPoint{0, 0}, {12.5f, 200.1f}, {314.9f, 314.9f}}) {
        EXPECT_EQ(terrainHeightAt(p.x, p.z), 0.0f) << p.x << "," << p.z;
    }
}

TEST_F(TerrainTest, HighGroundStartsYellowWithRedAboveOne) {
    build(heightmapFile([](int, int) { return static_cast<unsigned char>(255); }));
    // Vertex (10, 10) has flat neighbours all round, so its normal is straight up.
    const int i = 10 * terrainSide + 10;
    const double cosine = upwardCosineToLight(terrainPositions[i]);
    // At byte 255, red is 255 / 64, about 3.98 times the cosine, and green is 0.8 + 0.797 = 1.597
    // times the cosine.
    EXPECT_NEAR(terrainColours[i][0], 255 / 64.0 * cosine, 1e-5);
    EXPECT_NEAR(terrainColours[i][1], (0.8 + 255 * 0.003125) * cosine, 1e-5);
    EXPECT_GT(terrainColours[i][0], 1.0f) << "colours are not clamped";
}

TEST_F(TerrainTest, StripsAlternateTwoRowsStartingWithTheUpperOne) {
    build(flatHeightmapFile());
    for (int s = 0; s < terrainStripCount; ++s) {
        for (int c = 0; c < terrainSide; ++c) {
            // The literal 64 is the row length this test assumes. Even entries of strip s come
            // from row s and odd entries from row s + 1.
            ASSERT_EQ(terrainStrips[s][2 * c], static_cast<uint32_t>(64 * s + c));
            ASSERT_EQ(terrainStrips[s][2 * c + 1], static_cast<uint32_t>(64 * (s + 1) + c));
        }
    }
    // Texture coordinates are column / 4 and row / 4, so vertex (row 7, column 5) gets (5/4, 7/4)
    // = (1.25, 1.75).
    EXPECT_EQ(terrainTexCoords[64 * 7 + 5][0], 1.25f);
    EXPECT_EQ(terrainTexCoords[64 * 7 + 5][1], 1.75f);
}

TEST_F(TerrainTest, HeightAtLiesOnTheDrawnTriangles) {
    build(bumpyHeightmapFile());
    struct Case {
        GroundPoint p;
        const char* what;
    };
    const Case cases[] = {
        {{0, 0}, "first vertex"},
        {{155, 20}, "inner vertex"},
        {{310, 310}, "last sampled vertex"},
        {{101.5f, 203.5f}, "upper-left triangle"},
        {{108.5f, 208.5f}, "lower-right triangle"},
        {{314.9f, 314.9f}, "just inside the last cell"},
        {{314.99f, 0.2f}, "last column"},
    };
    for (const Case& c : cases) {
        // Splits the point into its cell and fractions. For (108.5, 208.5) that gives column 21,
        // row 41 and fractions 0.7 and 0.7.
        const int col = static_cast<int>(c.p.x / 5), row = static_cast<int>(c.p.z / 5);
        const double fx = c.p.x / 5 - col, fz = c.p.z / 5 - row;
        const Vec3& corner = vertexAt(row, col);
        const Vec3& right = vertexAt(row, col + 1);
        const Vec3& below = vertexAt(row + 1, col);
        const Vec3& far = vertexAt(row + 1, col + 1);
        // The cell's diagonal runs from its right corner to its lower corner. A fraction sum below
        // 1 picks the corner triangle; otherwise the far one is used, as for the sum 1.4 above.
        const double expected = fx + fz < 1 ? planeHeight(corner, right, below, c.p.x, c.p.z)
                                            : planeHeight(far, below, right, c.p.x, c.p.z);
        EXPECT_NEAR(terrainHeightAt(c.p.x, c.p.z), expected, 1e-3) << c.what;
    }
}

TEST_F(TerrainTest, BothTrianglesAgreeOnTheCellDiagonal) {
    build(bumpyHeightmapFile());
    for (const GroundPoint p : {GroundPoint{2.5f, 2.5f}, {162.5f, 57.5f}, {312.5f, 312.5f}}) {
        const int col = static_cast<int>(p.x / 5), row = static_cast<int>(p.z / 5);
        // On the diagonal both planes pass through the midpoint of the right and lower vertices,
        // so the average of those two heights is exact.
        const double expected = 0.5 * (vertexAt(row, col + 1).y + vertexAt(row + 1, col).y);
        EXPECT_NEAR(terrainHeightAt(p.x, p.z), expected, 1e-4) << p.x << "," << p.z;
    }
}

TEST_F(TerrainTest, SamplersGiveZeroOutsideTheSampledSquare) {
    build(heightmapFile([](int, int) { return static_cast<unsigned char>(200); }));
    // The sampled square is [0, 315) in both x and z: 315 itself and any negative coordinate give
    // zero.
    const GroundPoint outside[] = {{315, 100}, {100, 315}, {315, 315}, {-0.01f, 100},
                                   {100, -0.01f}, {-50, -50}, {400, 10}};
    for (const GroundPoint p : outside) {
        EXPECT_EQ(terrainHeightAt(p.x, p.z), 0.0f) << p.x << "," << p.z;
        EXPECT_EQ(terrainBrightnessAt(p.x, p.z), 0.0f) << p.x << "," << p.z;
    }
    // Byte 200 halves to height 100, and the samplers use the last cell's corners up to just below
    // 315.
    EXPECT_EQ(terrainHeightAt(314.99f, 314.99f), 100.0f) << "inside, next to the edge";
}

TEST_F(TerrainTest, SlopeFacingAwayFromTheLightIsBlack) {
    // A cliff falling toward +x between columns 60 and 61, away from the light at x = -500.
    build(heightmapFile([](int, int col) { return static_cast<unsigned char>(col <= 60 ? 255 : 0); }));
    const int cliff = 30 * terrainSide + 60;
    for (int c = 0; c < 3; ++c) EXPECT_EQ(terrainColours[cliff][c], 0.0f) << "channel " << c;
    // Column 59 has 255 on both sides, so its normal points straight up and it is lit.
    EXPECT_GT(terrainColours[cliff - 1][1], 0.1f) << "the plateau beside it is lit";
}

TEST_F(TerrainTest, BrightnessIsTheCellCornerAsItStandsNow) {
    build(bumpyHeightmapFile());
    // The brightness is the mean of red and green at the cell's corner vertex, with blue ignored.
    const int k = 12 * terrainSide + 20;  // the cell from (100, 60) to (105, 65)
    const float corner = 0.5f * (terrainColours[k][0] + terrainColours[k][1]);
    for (const GroundPoint p : {GroundPoint{100, 60}, {104.9f, 60}, {100, 64.9f}, {103, 62}}) {
        EXPECT_EQ(terrainBrightnessAt(p.x, p.z), corner) << p.x << "," << p.z;
    }
    EXPECT_NE(terrainBrightnessAt(105, 60), corner) << "the next cell has its own corner";
    // The samplers read terrainColours as they stand now, which is why darkening by placed objects
    // changes the brightness later objects receive.
    terrainColours[k][0] -= 0.5f;
    terrainColours[k][1] -= 0.5f;
    EXPECT_NEAR(terrainBrightnessAt(103, 62), corner - 0.5f, 1e-6);
}

TEST_F(TerrainTest, MissingOrShortHeightmapFailsTheBuild) {
    // A missing file fails the build, and so does a heightmap only one byte short.
    EXPECT_EQ(buildTerrain("data/none.raw"), 0);
    Bytes shortFile = flatHeightmapFile();
    shortFile.pop_back();
    dir.write("data/short.raw", shortFile);
    EXPECT_EQ(buildTerrain("data/short.raw"), 0);
}

}  // namespace
