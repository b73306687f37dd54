// The generated heightmap under the flythrough's own terrain, camera path and placements:
// everything placed stands clear of the water, the camera never skims it, and there is
// enough water, some of it in sight from the path.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "data_files.h"
#include "parts/flythrough/camera_path.h"
#include "parts/flythrough/object_placements.h"
#include "parts/flythrough/terrain.h"

namespace {

constexpr float waterPlane = 17.9f;

class DataLandscape : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(std::filesystem::file_size(dataPath("rohan.raw")), 4096u);
        ASSERT_EQ(buildTerrain(dataPath("rohan.raw").c_str()), 1);
    }
};

// Every camera position of the six segments, every 0.01 of t, with its heading.
template <typename Visit>
void alongThePath(Visit visit) {
    for (int segment = 0; segment < cameraPathSegmentCount; ++segment) {
        for (int step = 0; step <= 100; ++step) {
            evalCameraPath(segment, step * 0.01f);
            visit(segment, step, flyCamera.position.x, flyCamera.position.z, flyCamera.headingDeg);
        }
    }
}

TEST_F(DataLandscape, EveryPlacedObjectStandsAUnitAboveTheWater) {
    for (int row = 0; row < objectPlacementCount; ++row) {
        const ObjectPlacement& p = objectPlacements[row];
        EXPECT_GE(terrainHeightAt(p.x, p.z), waterPlane + 1) << "row " << row << " at " << p.x
                                                             << ", " << p.z;
    }
}

TEST_F(DataLandscape, CameraStaysTwoUnitsAboveTheWaterAlongTheWholePath) {
    alongThePath([](int segment, int step, float x, float z, float) {
        EXPECT_GE(terrainHeightAt(x, z) + 10, waterPlane + 2)
            << "segment " << segment << " t " << step * 0.01f << " at " << x << ", " << z;
    });
}

TEST_F(DataLandscape, AtLeastOneCellInTwentyLiesUnderTheWater) {
    int wet = 0;
    for (int row = 0; row < terrainStripCount; ++row) {
        for (int col = 0; col < terrainStripCount; ++col) {
            if (terrainHeightAt(5.0f * col + 2.5f, 5.0f * row + 2.5f) < waterPlane) ++wet;
        }
    }
    EXPECT_GE(wet, 0.05f * terrainStripCount * terrainStripCount) << wet << " cells under water";
}

TEST_F(DataLandscape, WaterIsInSightFromThePath) {
    int sightings = 0;
    alongThePath([&](int, int, float x, float z, float headingDeg) {
        const float eye = terrainHeightAt(x, z) + 10;
        const float h = headingDeg * 3.14159265f / 180;
        bool seen = false;
        // Straight ahead along the view direction: the first wet point within 250 units
        // with no ground above the line of sight to it.
        const float dx = -std::sin(h), dz = -std::cos(h);
        for (float d = 10; d < 250 && !seen; d += 5) {
            const float px = x + dx * d, pz = z + dz * d;
            if (px < 0 || pz < 0 || px >= 315 || pz >= 315) break;
            if (terrainHeightAt(px, pz) >= waterPlane) continue;
            bool hidden = false;
            for (float e = 2.5f; e < d; e += 2.5f) {
                hidden = hidden || terrainHeightAt(x + dx * e, z + dz * e) >
                                       eye + (waterPlane - eye) * (e / d);
            }
            seen = !hidden;
        }
        if (seen) ++sightings;
    });
    EXPECT_GE(sightings, 20) << "expected open water straight ahead along part of the flight";
}

}  // namespace
