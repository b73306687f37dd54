#include "resources/model.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>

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

    const bool complete =
        std::fread(model->vertices, sizeof(Vec3), model->vertexCount, file) ==
            model->vertexCount &&
        std::fread(model->faces, sizeof(MeshFace), model->faceCount, file) == model->faceCount;
    std::fclose(file);
    if (!complete || !indicesInRange(*model)) {
        std::free(model->faces);
        std::free(model->vertices);
        std::free(model);
        return nullptr;
    }
    return model;
}

void drawModel(const MeshModel* model) {
    glBegin(GL_TRIANGLES);
    for (int f = 0; f < model->faceCount; ++f) {
        const MeshFace& face = model->faces[f];
        for (int k = 0; k < 3; ++k) {
            glTexCoord2d(face.s[k], face.t[k]);
            glVertex3fv(&model->vertices[face.vertexIndex[k]].x);
        }
    }
    glEnd();
}

void freeModel(MeshModel* model) {
    if (!model) return;
    std::free(model->faces);
    std::free(model->vertices);
    std::free(model);
}
