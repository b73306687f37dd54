// A standing horse, facing +x, built from a barrel body and tapered limbs so that its outline
// reads as a horse from any side: it is drawn in one flat grey without a texture.
#include "tools/datagen/model_makers.h"

namespace {

constexpr int limbSides = 6;
constexpr float size = 1.2f;  // from the proportions below to about 4 units nose to tail

struct Limb {
    Vec3 from;
    Vec3 to;
    float r0;
    float r1;
};

const Limb horseLimbs[] = {
    //          from                      to            r0     r1
    {{ 0.72f, 1.55f,  0.20f}, { 0.76f, -0.1f,  0.22f}, 0.16f, 0.09f},  // near fore leg
    {{ 0.72f, 1.55f, -0.20f}, { 0.70f, -0.1f, -0.22f}, 0.16f, 0.09f},  // off fore leg
    {{-0.70f, 1.65f,  0.20f}, {-0.88f,  0.75f, 0.22f}, 0.20f, 0.10f},  // near thigh
    {{-0.88f, 0.80f,  0.22f}, {-0.80f, -0.1f,  0.22f}, 0.12f, 0.09f},  // near hind cannon
    {{-0.70f, 1.65f, -0.20f}, {-0.86f,  0.75f, -0.22f}, 0.20f, 0.10f}, // off thigh
    {{-0.86f, 0.80f, -0.22f}, {-0.74f, -0.1f, -0.22f}, 0.12f, 0.09f},  // off hind cannon
    {{ 0.80f, 1.85f,  0.00f}, { 1.30f,  2.75f, 0.00f}, 0.32f, 0.18f},  // neck
    {{ 1.22f, 2.82f,  0.00f}, { 1.80f,  2.20f, 0.00f}, 0.19f, 0.11f},  // head
    {{ 1.20f, 2.85f,  0.07f}, { 1.16f,  3.12f, 0.09f}, 0.05f, 0.00f},  // near ear
    {{ 1.20f, 2.85f, -0.07f}, { 1.16f,  3.12f, -0.09f}, 0.05f, 0.00f}, // off ear
    {{-1.00f, 1.95f,  0.00f}, {-1.30f,  0.95f, 0.00f}, 0.10f, 0.04f},  // tail
    {{ 0.78f, 2.10f,  0.00f}, { 1.18f,  2.88f, 0.00f}, 0.10f, 0.05f},  // mane
};

Vec3 scaled(Vec3 v) { return {v.x * size, v.y * size, v.z * size}; }

}  // namespace

Mesh makeHorseModel() {
    Mesh mesh;
    const UvMapping plain = [](float, float, const Vec3&) { return SurfaceUv{0, 0}; };
    // The barrel: rings along x, deepest at the chest, narrowing to the rump and the withers.
    const float ringX[] = {-1.05f, -0.85f, -0.45f, 0.0f, 0.45f, 0.8f, 1.0f};
    const float ringR[] = {0.22f, 0.38f, 0.42f, 0.42f, 0.44f, 0.38f, 0.24f};
    std::vector<Vec3> centres;
    std::vector<float> radii;
    for (int i = 0; i < 7; ++i) {
        centres.push_back(scaled({ringX[i], 1.78f, 0}));
        radii.push_back(ringR[i] * size);
    }
    addRingStack(mesh, centres, radii, scaled({-1.12f, 1.8f, 0}), scaled({1.08f, 1.8f, 0}), 10,
                 plain);
    for (const Limb& limb : horseLimbs) {
        addTube(mesh, scaled(limb.from), scaled(limb.to), limb.r0 * size, limb.r1 * size, limbSides,
                plain);
    }
    return mesh;
}
