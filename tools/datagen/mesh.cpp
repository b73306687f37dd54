/*
 * Builds closed triangle meshes from rings of vertices and writes them out as .mod files.
 * addRingStack and addStarShape each lay out rings of vertex indices and pass them to skinRings,
 * which joins neighbouring rings with two triangles per side and closes both ends with a fan to a
 * tip vertex. Texture coordinates are picked per face corner through the UvMapping callback, so a
 * vertex on the seam can take s 0 on one face and 1 on the next. writeModelFile stores 16-bit
 * counts and indices with putLe and coordinates with putFloat.
 */
#include "tools/datagen/mesh.h"

#include <cmath>
#include <cstdio>

#include "tools/datagen/file_bytes.h"

namespace {

constexpr float pi = 3.14159265f;

Vec3 add(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 scale(Vec3 a, float k) { return {a.x * k, a.y * k, a.z * k}; }
float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 normalised(Vec3 a) { return scale(a, 1.0f / std::sqrt(dot(a, a))); }
Vec3 cross(Vec3 a, Vec3 b) {
    Vec3 out;
    vecCross(out, a, b);
    return out;
}

// Returns the new vertex's index, which the faces refer to.
int addVertex(Mesh& mesh, Vec3 v) {
    mesh.vertices.push_back(v);
    return static_cast<int>(mesh.vertices.size()) - 1;
}

struct Corner {
    int index;
    SurfaceUv uv;
};

// Indices are narrowed to uint16_t here; writeModelFile refuses meshes above 65535 vertices, so
// every mesh it writes has indices that fit.
void addFace(Mesh& mesh, Corner a, Corner b, Corner c) {
    MeshFace face;
    const Corner corners[3] = {a, b, c};
    for (int k = 0; k < 3; ++k) {
        face.vertexIndex[k] = static_cast<uint16_t>(corners[k].index);
        face.s[k] = corners[k].uv.s;
        face.t[k] = corners[k].uv.t;
    }
    mesh.faces.push_back(face);
}

// Two unit vectors u, v at right angles to the unit axis d with u x v = d.
void ringBasis(Vec3 d, Vec3& u, Vec3& v) {
    // The helper must not be nearly parallel to d, or the cross product would be close to zero;
    // when |d.y| is 0.9 or more the x axis is used.
    const Vec3 helper = std::fabs(d.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
    u = normalised(cross(helper, d));
    // d and u are orthonormal, so v is already a unit vector and u x v = d(u.u) - u(u.d) = d.
    v = cross(d, u);
}

// Skins rings of vertex indices (each of sides vertices, counter-clockwise about the spine
// from startTip to endTip) with outward faces and closes both ends on a tip vertex. along[i]
// is ring i's texture coordinate along the spine; the tips take 0 and 1.
void skinRings(Mesh& mesh, const std::vector<std::vector<int>>& rings,
               const std::vector<float>& along, const Vec3& startTip, const Vec3& endTip,
               int sides, const UvMapping& uv) {
    const int count = static_cast<int>(rings.size());
    // k % sides makes k == sides reuse the ring's first vertex while its around coordinate is 1:
    // with sides 8, k 8 gives index rings[ring][0] and around 1.0, which closes the texture seam.
    auto corner = [&](int ring, int k) {
        const int index = rings[ring][k % sides];
        return Corner{index, uv(static_cast<float>(k) / sides, along[ring], mesh.vertices[index])};
    };
    for (int i = 0; i + 1 < count; ++i) {
        for (int k = 0; k < sides; ++k) {
            // Each quad between ring i and ring i + 1 becomes two triangles, ordered so that they
            // face outward for rings that run counter-clockwise about the spine.
            addFace(mesh, corner(i, k), corner(i, k + 1), corner(i + 1, k + 1));
            addFace(mesh, corner(i, k), corner(i + 1, k + 1), corner(i + 1, k));
        }
    }
    // Tip vertices come after all the ring vertices.
    const int start = addVertex(mesh, startTip);
    const int end = addVertex(mesh, endTip);
    for (int k = 0; k < sides; ++k) {
        // A tip's around coordinate is the middle of its segment: with 4 sides, k 0 gives 0.125.
        const float middle = (k + 0.5f) / sides;
        // The start fan lists k + 1 before k and the end fan lists k before k + 1, so both caps
        // face outward from opposite ends.
        addFace(mesh, Corner{start, uv(middle, 0, startTip)}, corner(0, k + 1), corner(0, k));
        addFace(mesh, corner(count - 1, k), corner(count - 1, k + 1),
                Corner{end, uv(middle, 1, endTip)});
    }
}

}  // namespace

void addRingStack(Mesh& mesh, const std::vector<Vec3>& centres, const std::vector<float>& radii,
                  const Vec3& startTip, const Vec3& endTip, int sides, const UvMapping& uv) {
    // radii must hold at least as many entries as centres, since radii[i] is read for each centre.
    const int count = static_cast<int>(centres.size());
    std::vector<std::vector<int>> rings(count);
    std::vector<float> along(count);
    for (int i = 0; i < count; ++i) {
        Vec3 d;
        // Central difference for inner rings; the first and last ring use a one-sided difference.
        // With 3 centres, ring 0 gets centres[1] - centres[0].
        vecSub(d, centres[i + 1 < count ? i + 1 : i], centres[i > 0 ? i - 1 : i]);
        // A single ring has no neighbour, and the difference above is zero, so its axis runs from
        // startTip to endTip instead.
        if (count == 1) vecSub(d, endTip, startTip);
        Vec3 u, v;
        ringBasis(normalised(d), u, v);
        for (int k = 0; k < sides; ++k) {
            const float a = 2 * pi * k / sides;
            const Vec3 offset = add(scale(u, std::cos(a)), scale(v, std::sin(a)));
            rings[i].push_back(addVertex(mesh, add(centres[i], scale(offset, radii[i]))));
        }
        // Rings sit evenly between the tips, which take 0 and 1: 2 rings get 1/3 and 2/3; a single
        // ring gets 0.5.
        along[i] = count > 1 ? static_cast<float>(i + 1) / (count + 1) : 0.5f;
    }
    skinRings(mesh, rings, along, startTip, endTip, sides, uv);
}

void addTube(Mesh& mesh, Vec3 from, Vec3 to, float r0, float r1, int sides, const UvMapping& uv) {
    // A cone: one ring at from with the start tip on its centre, which gives a flat base, and the
    // end tip at to, which gives the point.
    if (r1 <= 0) {
        addRingStack(mesh, {from}, {r0}, from, to, sides, uv);
        return;
    }
    // Two rings with each tip on a ring's centre give the two flat caps.
    addRingStack(mesh, {from, to}, {r0, r1}, from, to, sides, uv);
}

void addStarShape(Mesh& mesh, const Vec3& centre, int rings, int sides,
                  const std::function<Vec3(const Vec3& direction)>& surfaceAt,
                  const UvMapping& uv) {
    // Rings from the bottom pole to the top pole, built by hand: the spine is the y axis and
    // the rings are not circles.
    std::vector<std::vector<int>> ringIndices(rings);
    for (int i = 0; i < rings; ++i) {
        // The poles are left out of the rings because they become the tips: 3 rings lie at -pi/4,
        // 0 and pi/4.
        const float latitude = -pi / 2 + pi * (i + 1) / (rings + 1);
        for (int k = 0; k < sides; ++k) {
            // Counter-clockwise seen from above (+y), as ringBasis would turn around +y.
            const float a = 2 * pi * k / sides;
            const Vec3 direction{std::cos(latitude) * std::sin(a), std::sin(latitude),
                                 std::cos(latitude) * std::cos(a)};
            ringIndices[i].push_back(addVertex(mesh, add(centre, surfaceAt(direction))));
        }
    }
    std::vector<float> along(rings);
    // along follows the same spacing as the latitudes, so the poles take 0 and 1.
    for (int i = 0; i < rings; ++i) along[i] = (i + 1.0f) / (rings + 1);
    // surfaceAt returns an offset from the centre, so each tip is the centre plus the surface
    // point straight down or up.
    skinRings(mesh, ringIndices, along, add(centre, surfaceAt({0, -1, 0})),
              add(centre, surfaceAt({0, 1, 0})), sides, uv);
}

int writeModelFile(const std::string& path, const Mesh& mesh) {
    // Counts and indices are stored in 2 bytes, so either count above 65535 is refused before
    // anything is written.
    if (mesh.vertices.size() > 65535 || mesh.faces.size() > 65535) {
        std::fprintf(stderr, "%s: too many vertices or faces for the format\n", path.c_str());
        return 0;
    }
    Bytes out;
    // Layout: vertex count, face count, each vertex as x y z, then each face as three indices,
    // three s and three t.
    putLe(out, static_cast<uint32_t>(mesh.vertices.size()), 2);
    putLe(out, static_cast<uint32_t>(mesh.faces.size()), 2);
    for (const Vec3& v : mesh.vertices) {
        putFloat(out, v.x);
        putFloat(out, v.y);
        putFloat(out, v.z);
    }
    for (const MeshFace& f : mesh.faces) {
        for (const uint16_t index : f.vertexIndex) putLe(out, index, 2);
        for (const float s : f.s) putFloat(out, s);
        for (const float t : f.t) putFloat(out, t);
    }
    // The file writer's result is the return value: 1 on success.
    return writeFileBytes(path, out);
}
