#pragma once
// Building closed triangle meshes for the .mod files: vertices plus faces that carry their own
// texture coordinates. Every primitive here is closed and wound counter-clockwise seen from
// outside, so back faces can be culled; a model is a union of such primitives.
#include <functional>
#include <string>
#include <vector>

#include "resources/model.h"

struct Mesh {
    std::vector<Vec3> vertices;
    std::vector<MeshFace> faces;
};

// Texture coordinates of a surface point: around is 0 to 1 once around a ring (the same point
// is 0 at the start and 1 at the end of the turn, so it can be tiled), along is 0 at the first
// end of the primitive to 1 at the last.
struct SurfaceUv {
    float s, t;
};
using UvMapping = std::function<SurfaceUv(float around, float along, const Vec3& position)>;

// A closed surface swept through rings: ring i is the circle of radius radii[i] around
// centres[i], in the plane at right angles to the local direction of the spine; the two ends
// are closed by single vertices at startTip and endTip (a tip on a ring's centre makes a flat
// cap, one beyond it a point or dome). sides is the number of segments per ring.
void addRingStack(Mesh& mesh, const std::vector<Vec3>& centres, const std::vector<float>& radii,
                  const Vec3& startTip, const Vec3& endTip, int sides, const UvMapping& uv);

// A frustum from `from` (radius r0) to `to` (radius r1) with flat caps; r1 may be 0 for a cone.
void addTube(Mesh& mesh, Vec3 from, Vec3 to, float r0, float r1, int sides, const UvMapping& uv);

// A closed surface around centre, star-shaped: radiusAt(direction) gives the distance to the
// surface along each unit direction. Built from `rings` latitude rings of `sides` vertices.
void addStarShape(Mesh& mesh, const Vec3& centre, int rings, int sides,
                  const std::function<Vec3(const Vec3& direction)>& surfaceAt,
                  const UvMapping& uv);

// The .mod file: counts, vertices, 30-byte faces. 1 on success, 0 after printing why not
// (including a mesh too large for 16-bit counts).
int writeModelFile(const std::string& path, const Mesh& mesh);
