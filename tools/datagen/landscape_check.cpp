/*
 * Builds the flythrough terrain from a heightmap file and measures it: the lowest ground under any
 * placed object, the lowest camera height, the share of grid cells under water, and how many
 * camera path samples see open water. measureLandscape fills the figures; landscapeAcceptable then
 * checks each against its limit and reports every one that fails.
 */
#include "tools/datagen/landscape_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "parts/flythrough/camera_path.h"
#include "parts/flythrough/object_placements.h"
#include "parts/flythrough/terrain.h"

namespace {

// True when some point of open water lies in the camera's horizontal field of view with
// nothing of the ground between it and the eye.
bool waterInView(const Vec3& eye, float headingDeg) {
    const float heading = headingDeg * 3.14159265f / 180;
    for (int ray = -6; ray <= 6; ++ray) {
        const float a = heading + ray * 0.1f;  // about 37 degrees either side at the edges
        // A heading of 0 looks toward -z.
        const float dx = -std::sin(a), dz = -std::cos(a);
        // Samples run from 10 to 295 units out in steps of 5; a sample leaving the terrain ends
        // that ray.
        for (float d = 10; d < 300; d += 5) {
            const float x = eye.x + dx * d, z = eye.z + dz * d;
            if (x < 0 || z < 0 || x >= terrainExtent || z >= terrainExtent) break;
            if (terrainHeightAt(x, z) >= waterLevel) continue;
            bool hidden = false;
            // Walks the straight sight line from the eye down to the water point every 2.5 units;
            // ground above it hides the point. At e / d = 0.5 the line is halfway between eye
            // height and the water level.
            for (float e = 2.5f; e < d && !hidden; e += 2.5f) {
                const float sight = eye.y + (waterLevel - eye.y) * (e / d);
                hidden = terrainHeightAt(eye.x + dx * e, eye.z + dz * e) > sight;
            }
            if (!hidden) return true;
        }
    }
    return false;
}

}  // namespace

int measureLandscape(const char* path, LandscapeFigures& figures) {
    if (!buildTerrain(path)) return 0;
    // Starts high so the first placement replaces it; with no placements it stays 1e9.
    figures.lowestObjectGround = 1e9f;
    for (const ObjectPlacement& p : objectPlacements) {
        figures.lowestObjectGround = std::min(figures.lowestObjectGround, terrainHeightAt(p.x, p.z));
    }
    figures.lowestCamera = 1e9f;
    figures.waterSightings = 0;
    for (int segment = 0; segment < cameraPathSegmentCount; ++segment) {
        for (int step = 0; step <= 100; ++step) {
            evalCameraPath(segment, step * 0.01f);
            Vec3 eye = flyCamera.position;
            // The eye is put 10 above the ground under the path, not at the path's own height;
            // each segment gives 101 samples.
            eye.y = terrainHeightAt(eye.x, eye.z) + 10;
            figures.lowestCamera = std::min(figures.lowestCamera, eye.y);
            if (waterInView(eye, flyCamera.headingDeg)) ++figures.waterSightings;
        }
    }
    int wet = 0;
    for (int row = 0; row + 1 < terrainSide; ++row) {
        for (int col = 0; col + 1 < terrainSide; ++col) {
            const int k = row * terrainSide + col;
            // A cell counts as wet when the mean height of its four corners lies below the water
            // level.
            const float mean = 0.25f * (terrainPositions[k].y + terrainPositions[k + 1].y +
                                        terrainPositions[k + terrainSide].y +
                                        terrainPositions[k + terrainSide + 1].y);
            if (mean < waterLevel) ++wet;
        }
    }
    figures.waterShare = static_cast<float>(wet) / (terrainStripCount * terrainStripCount);
    return 1;
}

int landscapeAcceptable(const LandscapeFigures& f) {
    // Every check runs, so all failures are printed before 0 is returned.
    int ok = 1;
    if (f.lowestObjectGround < waterLevel + objectClearance) {
        std::fprintf(stderr, "heightmap: an object stands at %.2f, too near the water\n",
                     f.lowestObjectGround);
        ok = 0;
    }
    if (f.lowestCamera < waterLevel + cameraClearance) {
        std::fprintf(stderr, "heightmap: the camera comes down to %.2f\n", f.lowestCamera);
        ok = 0;
    }
    if (f.waterShare < smallestWaterShare) {
        std::fprintf(stderr, "heightmap: only %.1f%% of the cells are under water\n",
                     100 * f.waterShare);
        ok = 0;
    }
    if (f.waterSightings == 0) {
        std::fprintf(stderr, "heightmap: no water is in view from the camera path\n");
        ok = 0;
    }
    return ok;
}
