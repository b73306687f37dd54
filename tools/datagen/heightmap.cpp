// rohan.raw: rolling hills rising toward the edges where the camera flies, three lakes in the
// open ground between the woods, and the ground lifted where it must stay dry: under every
// placed object and under the camera's whole course.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "parts/flythrough/camera_path.h"
#include "parts/flythrough/object_placements.h"
#include "parts/flythrough/terrain.h"
#include "tools/datagen/file_bytes.h"
#include "tools/datagen/generators.h"
#include "tools/datagen/landscape_check.h"
#include "tools/datagen/noise.h"

namespace {

struct Lake {
    float x, z;    // centre, world units
    float radius;  // of the depression; open water covers roughly its inner two thirds
    float depth;   // below the surrounding ground at its flat middle
};

const Lake lakes[] = {
    //    x      z   radius  depth
    {140.0f, 258.0f, 62.0f, 19.0f},
    {280.0f, 162.0f, 44.0f, 22.0f},
    {118.0f,  42.0f, 52.0f, 18.0f},
};

// Ground kept this far above the water within `reach` of a placed object or the camera's
// course, sloping back to the designed ground over `slope` beyond it.
constexpr float objectGround = waterLevel + 3.5f;
constexpr float objectReach = 9.0f;
constexpr float courseGround = waterLevel - 10 + cameraClearance + 2.5f;
constexpr float courseReach = 8.0f;
constexpr float slope = 14.0f;

float smoothStep(float a, float b, float x) {
    const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

float designedGround(float x, float z) {
    const float hills = fractalNoise(x / 85, z / 85, 601, 4, 0, 0);
    const float ridges = 1 - std::fabs(fractalNoise(x / 140 + 3, z / 140 + 3, 607, 3, 0, 0));
    const float edge = std::min({x, z, terrainExtent - x, terrainExtent - z});
    float h = 22 + 11 * hills + 9 * ridges * ridges + 12 * smoothStep(70, 0, edge);
    for (const Lake& lake : lakes) {
        // Shores wander in and out, so that no lake is a plain circle.
        const float wander = 1 + 0.35f * fractalNoise(x / 45 + 9, z / 45 + 9, 611, 2, 0, 0);
        const float d = std::hypot(x - lake.x, z - lake.z) * wander;
        h -= lake.depth * smoothStep(lake.radius, 0.3f * lake.radius, d);
    }
    return h;
}

// The lowest ground allowed at (x, z): near objects and near the camera's course it must stay
// high enough whatever the design says.
float requiredGround(float x, float z, const std::vector<Vec3>& course) {
    float need = 0;
    for (const ObjectPlacement& p : objectPlacements) {
        const float d = std::hypot(x - p.x, z - p.z);
        need = std::max(need, objectGround - std::max(0.0f, d - objectReach) * (objectGround / slope));
    }
    for (const Vec3& c : course) {
        const float d = std::hypot(x - c.x, z - c.z);
        need = std::max(need, courseGround - std::max(0.0f, d - courseReach) * (courseGround / slope));
    }
    return need;
}

std::vector<Vec3> cameraCourse() {
    std::vector<Vec3> course;
    for (int segment = 0; segment < cameraPathSegmentCount; ++segment) {
        for (int step = 0; step <= 100; ++step) {
            evalCameraPath(segment, step * 0.01f);
            course.push_back(flyCamera.position);
        }
    }
    return course;
}

}  // namespace

int writeHeightmap(const std::string& dir) {
    const std::vector<Vec3> course = cameraCourse();
    Bytes heights;
    for (int row = 0; row < terrainSide; ++row) {
        for (int col = 0; col < terrainSide; ++col) {
            const float x = 5.0f * col, z = 5.0f * row;
            const float h = std::max(designedGround(x, z), requiredGround(x, z, course));
            heights.push_back(static_cast<unsigned char>(std::clamp(std::lround(2 * h), 0L, 255L)));
        }
    }
    const std::string path = dataFileIn(dir, rohanRaw);
    if (!writeFileBytes(path, heights)) return 0;

    LandscapeFigures figures;
    if (!measureLandscape(path.c_str(), figures)) {
        std::fprintf(stderr, "%s: the terrain could not be built from it\n", path.c_str());
        return 0;
    }
    std::printf("vellmora-datagen: heightmap: objects from %.1f, camera from %.1f, %.1f%% water, "
                "water in view from %d of 606 path samples\n",
                figures.lowestObjectGround, figures.lowestCamera, 100 * figures.waterShare,
                figures.waterSightings);
    return landscapeAcceptable(figures);
}
