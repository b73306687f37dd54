// A spruce: a tapering trunk and five stacked cones of branches, each cone closed by its
// underside. The trunk takes the bark region of tree.bmp, the cones the needle region.
#include "tools/datagen/model_makers.h"
#include "tools/datagen/tree_picture.h"

namespace {

constexpr int trunkSides = 8;
constexpr int crownSides = 12;

struct Tier {
    float base;    // height of the cone's underside
    float top;     // height of its tip
    float radius;  // radius of its underside
};

const Tier crownTiers[] = {
    // base   top  radius
    { 3.0f, 10.0f, 4.3f},
    { 6.0f, 13.0f, 3.6f},
    { 9.0f, 15.8f, 2.9f},
    {12.0f, 18.2f, 2.2f},
    {14.8f, 20.5f, 1.4f},
};

float between(float a, float b, float f) { return a + (b - a) * f; }

}  // namespace

Mesh makeTreeModel() {
    Mesh mesh;
    // Bark: once around the trunk, t down the bark region from the top of the trunk.
    const UvMapping bark = [](float around, float, const Vec3& p) {
        const float down = 1 - (p.y + 1) / 19.0f;
        return SurfaceUv{around, between(treeBarkTop, treeBarkBottom, down)};
    };
    addTube(mesh, {0, -1, 0}, {0, 18, 0}, 0.55f, 0.12f, trunkSides, bark);
    for (const Tier& tier : crownTiers) {
        // Needles: twice around each cone, t from the tip (top of the region) to the rim.
        const UvMapping needles = [tier](float around, float, const Vec3& p) {
            const float down = (tier.top - p.y) / (tier.top - tier.base);
            return SurfaceUv{2 * around, between(treeFoliageTop, treeFoliageBottom, down)};
        };
        addTube(mesh, {0, tier.base, 0}, {0, tier.top, 0}, tier.radius, 0, crownSides, needles);
    }
    return mesh;
}
