#include "resources/model.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <tuple>

#include "resources/data_root.h"

namespace {

int indicesInRange(const MeshModel& model) {
    // MeshFace is packed, so the compiler reads its unaligned fields safely.
    for (int f = 0; f < model.faceCount; ++f) {
        for (int k = 0; k < 3; ++k) {
            if (model.faces[f].vertexIndex[k] >= model.vertexCount) return 0;
        }
    }
    return 1;
}

uint32_t bitsOf(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Face corners that name the same vertex with the same picture coordinates, to the bit, share
// one element, so that each is transformed once: a fifth to a half of the corners the faces
// name.
void fillCorners(MeshModel& model) {
    std::map<std::tuple<uint16_t, uint32_t, uint32_t>, uint32_t> elementOf;
    model.cornerCount = 0;
    for (int f = 0; f < model.faceCount; ++f) {
        const MeshFace& face = model.faces[f];
        for (int k = 0; k < 3; ++k) {
            const uint16_t v = face.vertexIndex[k];
            const float s = face.s[k], t = face.t[k];
            const auto [at, added] =
                elementOf.try_emplace({v, bitsOf(s), bitsOf(t)}, model.cornerCount);
            if (added) model.corners[model.cornerCount++] = {s, t, model.vertices[v]};
            model.cornerIndices[3 * f + k] = at->second;
        }
    }
}

void fillBounds(MeshModel& model) {
    float reachSquared = 0.0f;
    model.minY = model.vertexCount ? model.vertices[0].y : 0.0f;
    model.maxY = model.minY;
    for (int i = 0; i < model.vertexCount; ++i) {
        const Vec3& v = model.vertices[i];
        const float r = v.x * v.x + v.z * v.z;
        if (r > reachSquared) reachSquared = r;
        if (v.y < model.minY) model.minY = v.y;
        if (v.y > model.maxY) model.maxY = v.y;
    }
    model.reachXZ = std::sqrt(reachSquared);
}

}  // namespace

MeshModel* loadModel(const char* path) {
    MeshModel* model = static_cast<MeshModel*>(std::malloc(sizeof(MeshModel)));
    if (!model) return nullptr;
    std::FILE* file = openDataFile(path);
    if (!file) {
        std::free(model);
        return nullptr;
    }

    if (std::fread(&model->vertexCount, 2, 1, file) != 1 ||
        std::fread(&model->faceCount, 2, 1, file) != 1) {
        std::fclose(file);
        std::free(model);
        return nullptr;
    }

    // malloc(0) may give null; one spare byte keeps an empty model loadable.
    model->vertices = static_cast<Vec3*>(std::malloc(model->vertexCount * sizeof(Vec3) + 1));
    if (!model->vertices) {
        std::fclose(file);
        std::free(model);
        return nullptr;
    }
    model->faces = static_cast<MeshFace*>(std::malloc(model->faceCount * sizeof(MeshFace) + 1));
    if (!model->faces) {
        std::fclose(file);
        std::free(model->vertices);
        std::free(model);
        return nullptr;
    }

    // Room for every face corner; fillCorners uses what the shared ones leave.
    model->corners =
        static_cast<MeshCorner*>(std::malloc(3 * model->faceCount * sizeof(MeshCorner) + 1));
    model->cornerIndices =
        static_cast<uint32_t*>(std::malloc(3 * model->faceCount * sizeof(uint32_t) + 1));

    const bool complete =
        model->corners && model->cornerIndices &&
        std::fread(model->vertices, sizeof(Vec3), model->vertexCount, file) ==
            model->vertexCount &&
        std::fread(model->faces, sizeof(MeshFace), model->faceCount, file) == model->faceCount;
    std::fclose(file);
    if (!complete || !indicesInRange(*model)) {
        freeModel(model);
        return nullptr;
    }
    fillCorners(*model);
    fillBounds(*model);
    return model;
}

void drawModel(const MeshModel* model) {
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    // Also turns the colour array off, so the caller's current colour holds.
    glInterleavedArrays(GL_T2F_V3F, 0, model->corners);
    glDrawElements(GL_TRIANGLES, 3 * model->faceCount, GL_UNSIGNED_INT, model->cornerIndices);
    glPopClientAttrib();
}

void freeModel(MeshModel* model) {
    if (!model) return;
    std::free(model->cornerIndices);
    std::free(model->corners);
    std::free(model->faces);
    std::free(model->vertices);
    std::free(model);
}
