// The ring's generated geometry, against figures worked out from its closed formulas.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "parts/orbit/ring_mesh.h"

namespace {

int at(int row, int column) { return row * ringColumns + column; }

float length(const Vec3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

struct RingPoint {
    int row, column;
    Vec3 position;
    float s, t;
};

// The steps fall a little short of 2 pi / 16 and 2 pi / 48, so the top, inner and bottom rows
// sit slightly off 11.4, 44 and -11.4.
const RingPoint ringPoints[] = {
    { 0,  0, {      56,            0,         0},          0, -0.5f},
    { 0,  1, {55.52109f,           0, 7.308096f},  1 / 12.0f, -0.5f},
    { 4,  0, {50.00178f,       11.4f,         0},          0, -0.25f},
    { 8,  0, {      44, 0.006756251f,         0},          0,  0},
    {12,  0, {49.99467f,      -11.4f,         0},          0,  0.25f},
    {15, 47, {55.05711f,  -4.374292f, -7.313424f}, 47 / 12.0f, 0.4375f},
};

struct RingNormal {
    int row, column;
    Vec3 normal;
};

// The plus-shaped stencil around the point's own quad, which reaches a row further up than
// down: at the top of the tube the normal leans inward.
const RingNormal ringNormalPoints[] = {
    { 0,  0, { 0.978878f,   0.1076987f,  0.06402978f}},
    { 0,  1, { 0.962143f,   0.1076995f,  0.1913451f}},
    { 4,  0, {-0.2966111f,  0.8718879f, -0.01939528f}},
    { 8,  0, {-0.9789243f, -0.107432f,  -0.0640328f}},
    {12,  0, { 0.2957711f, -0.8721306f,  0.01934034f}},
    {15, 47, { 0.9787515f, -0.1081032f, -0.0647212f}},
};

class RingMeshTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { buildRingMesh(); }
};

TEST_F(RingMeshTest, GridPointsLieWhereTheFormulasPutThem) {
    for (const RingPoint& p : ringPoints) {
        SCOPED_TRACE(testing::Message() << "grid point (" << p.row << ", " << p.column << ")");
        const int k = at(p.row, p.column);
        EXPECT_NEAR(ringPositions[k].x, p.position.x, 2e-4);
        EXPECT_NEAR(ringPositions[k].y, p.position.y, 2e-4);
        EXPECT_NEAR(ringPositions[k].z, p.position.z, 2e-4);
        EXPECT_NEAR(ringTexS[k], p.s, 1e-6);
        EXPECT_NEAR(ringTexT[k], p.t, 1e-6);
    }
}

TEST_F(RingMeshTest, SmoothedNormalsAverageFiveNeighbouringQuads) {
    for (const RingNormal& p : ringNormalPoints) {
        SCOPED_TRACE(testing::Message() << "grid point (" << p.row << ", " << p.column << ")");
        const Vec3& n = ringNormals[at(p.row, p.column)];
        EXPECT_NEAR(n.x, p.normal.x, 2e-5);
        EXPECT_NEAR(n.y, p.normal.y, 2e-5);
        EXPECT_NEAR(n.z, p.normal.z, 2e-5);
    }
}

TEST_F(RingMeshTest, TopAndBottomRowsBoundTheRing) {
    float highest = -100, lowest = 100;
    for (const Vec3& p : ringPositions) {
        highest = std::max(highest, p.y);
        lowest = std::min(lowest, p.y);
    }
    EXPECT_NEAR(highest, 11.4f, 1e-4);
    EXPECT_NEAR(lowest, -11.4f, 1e-4);
    for (int j = 0; j < ringColumns; ++j) {
        EXPECT_EQ(ringPositions[at(4, j)].y, highest) << "column " << j;
        EXPECT_EQ(ringPositions[at(12, j)].y, lowest) << "column " << j;
    }
}

TEST_F(RingMeshTest, SeamCoordinatesAreNotStored) {
    // s = 4 and t = 0.5 exist only as the strip sends them across the seams.
    for (int k = 0; k < ringPointCount; ++k) {
        ASSERT_LE(ringTexS[k], 47 / 12.0f) << "index " << k;
        ASSERT_LE(ringTexT[k], 0.4375f) << "index " << k;
    }
}

TEST_F(RingMeshTest, NormalsPointOutOfTheTubeAndAreNotRenormalised) {
    for (int i = 0; i < ringRows; ++i) {
        for (int j = 0; j < ringColumns; ++j) {
            const Vec3& p = ringPositions[at(i, j)];
            const Vec3& n = ringNormals[at(i, j)];
            // From the tube's centre line out to the point.
            const float radial = std::sqrt(p.x * p.x + p.z * p.z);
            const Vec3 out = {p.x - 50 * p.x / radial, p.y, p.z - 50 * p.z / radial};
            EXPECT_GT(n.x * out.x + n.y * out.y + n.z * out.z, 0) << "(" << i << ", " << j << ")";
            // Five unit face normals averaged: shorter than 1, never much shorter.
            EXPECT_GT(length(n), 0.92f) << "(" << i << ", " << j << ")";
            EXPECT_LT(length(n), 0.99f) << "(" << i << ", " << j << ")";
        }
    }
    EXPECT_LT(length(ringNormals[at(4, 0)]), length(ringNormals[at(0, 0)]))
        << "the tube bends most at its top";
}

TEST_F(RingMeshTest, BuildingAgainGivesTheSameArrays) {
    const std::vector<Vec3> positions(ringPositions, ringPositions + ringPointCount);
    const std::vector<Vec3> normals(ringNormals, ringNormals + ringPointCount);
    const std::vector<float> s(ringTexS, ringTexS + ringPointCount);
    const std::vector<float> t(ringTexT, ringTexT + ringPointCount);
    buildRingMesh();
    EXPECT_EQ(std::memcmp(positions.data(), ringPositions, sizeof ringPositions), 0);
    EXPECT_EQ(std::memcmp(normals.data(), ringNormals, sizeof ringNormals), 0);
    EXPECT_EQ(std::memcmp(s.data(), ringTexS, sizeof ringTexS), 0);
    EXPECT_EQ(std::memcmp(t.data(), ringTexT, sizeof ringTexT), 0);
}

}  // namespace
