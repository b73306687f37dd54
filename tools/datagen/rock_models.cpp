// Two rocks: a rounded hull cut by a handful of random planes, which gives the flat faces and
// sharp edges of broken stone, with a flat bottom sunk a little into the ground. Texture
// coordinates are projected on the plane that each face turns toward most, so the tiling
// rock.bmp runs on without stretching.
#include <cmath>

#include "tools/datagen/model_makers.h"
#include "tools/datagen/noise.h"

namespace {

constexpr float textureUnits = 3.0f;  // model units per repeat of rock.bmp

struct RockShape {
    uint32_t seed;
    Vec3 halfSize;  // of the rounded hull before the cuts
    int cuts;
    float sunk;     // how far the flat bottom lies below y = 0
};

Mesh makeRock(const RockShape& shape) {
    Random random(shape.seed);
    std::vector<Vec3> normals;
    std::vector<float> distances;
    for (int i = 0; i < shape.cuts; ++i) {
        const float a = random.range(0, 6.2831853f);
        const float up = random.range(-0.3f, 0.95f);
        const float flat = std::sqrt(1 - up * up);
        normals.push_back({flat * std::cos(a), up, flat * std::sin(a)});
        distances.push_back(random.range(0.72f, 0.92f));
    }
    // Along each direction of the unit sphere: the nearest of the hull and every cut plane,
    // including the flat bottom at -0.45 of the hull's height.
    const auto surfaceAt = [&](const Vec3& d) {
        float r = 1;
        for (size_t i = 0; i < normals.size(); ++i) {
            const float along = d.x * normals[i].x + d.y * normals[i].y + d.z * normals[i].z;
            if (along > 0.05f) r = std::fmin(r, distances[i] / along);
        }
        if (d.y < -0.05f) r = std::fmin(r, 0.45f / -d.y);
        const float bottom = 0.45f * shape.halfSize.y;
        return Vec3{d.x * r * shape.halfSize.x, d.y * r * shape.halfSize.y + bottom,
                    d.z * r * shape.halfSize.z};
    };
    Mesh mesh;
    const UvMapping none = [](float, float, const Vec3&) { return SurfaceUv{0, 0}; };
    addStarShape(mesh, {0, -shape.sunk, 0}, 14, 20, surfaceAt, none);
    for (MeshFace& face : mesh.faces) {
        Vec3 e1, e2, n;
        const Vec3* v = mesh.vertices.data();
        vecSub(e1, v[face.vertexIndex[1]], v[face.vertexIndex[0]]);
        vecSub(e2, v[face.vertexIndex[2]], v[face.vertexIndex[0]]);
        vecCross(n, e1, e2);
        const float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
        for (int k = 0; k < 3; ++k) {
            const Vec3& p = v[face.vertexIndex[k]];
            const float s = ax >= ay && ax >= az ? p.z : p.x;
            const float t = ay >= ax && ay >= az ? p.z : p.y;
            face.s[k] = s / textureUnits;
            face.t[k] = t / textureUnits;
        }
    }
    return mesh;
}

}  // namespace

Mesh makeRock2Model() { return makeRock({2024, {3.2f, 3.4f, 2.8f}, 9, 0.4f}); }
Mesh makeRock3Model() { return makeRock({5150, {2.7f, 1.9f, 1.6f}, 8, 0.3f}); }
