#pragma once
// Static textured meshes from ".mod" files: an indexed triangle list whose faces carry their
// own texture coordinates per corner. No normals, no colours.
//
// File, little-endian, no signature:
//   0  u16 vertexCount      2  u16 faceCount
//   4  vertexCount x (f32 x, f32 y, f32 z)
//   then faceCount x 30-byte MeshFace
#include <cstdint>

#include "resources/vec3.h"

// 30 bytes, the same in the file and in memory: corner k pairs s[k] with t[k].
#pragma pack(push, 1)
struct MeshFace {
    uint16_t vertexIndex[3];
    float s[3];
    float t[3];
};
#pragma pack(pop)
static_assert(sizeof(MeshFace) == 30);

// One face corner as glInterleavedArrays' GL_T2F_V3F reads it.
struct MeshCorner {
    float s, t;
    Vec3 position;
};
static_assert(sizeof(MeshCorner) == 20);

struct MeshModel {
    Vec3* vertices;
    MeshFace* faces;
    // One draw call sends the whole model: face f's corners are corners[cornerIndices[3 f + k]].
    MeshCorner* corners;
    uint32_t* cornerIndices;
    uint32_t cornerCount;
    uint16_t vertexCount;
    uint16_t faceCount;
    // Bounds that hold however the model is turned about +y: no vertex lies further than
    // reachXZ from the y axis, nor below minY or above maxY. All 0 for a model without vertices.
    float reachXZ;
    float minY;
    float maxY;
};

// A new model, or null when the file is missing, shorter than its counts promise, or has a
// face that names a vertex past the last one. Nothing is left allocated on failure.
MeshModel* loadModel(const char* path);

// Sends the triangles with the texture, colour, normal and transform the caller has set. The
// client array state is as it was afterwards.
void drawModel(const MeshModel* model);

// Releases the model; null is ignored.
void freeModel(MeshModel* model);
