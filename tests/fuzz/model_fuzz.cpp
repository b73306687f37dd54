// loadModel against arbitrary files. On success the model must hold the file's vertices and
// faces as stored, every index naming one of its vertices. No rendering context is current, so
// drawModel's GL calls do nothing and never read the vertices it points them at: the index
// check here stands in for those reads.
#include <cstring>

#include "fuzz_input.h"
#include "resources/model.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    MeshModel* model = loadModel(writeFuzzInput(data, size));
    if (!model) return 0;

    const size_t vertexBytes = model->vertexCount * sizeof(Vec3);
    const size_t faceBytes = model->faceCount * sizeof(MeshFace);
    fuzzCheck(size >= 4 + vertexBytes + faceBytes);
    fuzzCheck(std::memcmp(model->vertices, data + 4, vertexBytes) == 0);
    fuzzCheck(std::memcmp(model->faces, data + 4 + vertexBytes, faceBytes) == 0);
    for (int f = 0; f < model->faceCount; ++f) {
        for (int k = 0; k < 3; ++k) fuzzCheck(model->faces[f].vertexIndex[k] < model->vertexCount);
    }
    drawModel(model);
    freeModel(model);
    return 0;
}
