// buildTerrain against arbitrary files. A file of at least 4096 bytes is a landscape whatever
// its bytes, so the build must succeed on it, fail on anything shorter, and leave every height
// equal to half its byte.
#include <cmath>

#include "fuzz_input.h"
#include "parts/flythrough/terrain.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    const int built = buildTerrain(writeFuzzInput(data, size));
    fuzzCheck(built == (size >= terrainVertexCount ? 1 : 0));
    if (!built) return 0;

    for (int i = 0; i < terrainVertexCount; ++i) {
        fuzzCheck(terrainPositions[i].y == 0.5f * data[i]);
        for (float c : terrainColours[i]) fuzzCheck(std::isfinite(c));
    }
    // The samplers stay inside the grid at every point of the square, the far edges included.
    for (float x : {0.0f, 157.3f, 314.999f, 315.0f, -0.001f}) {
        for (float z : {0.0f, 99.9f, 314.999f, 315.0f}) {
            fuzzCheck(std::isfinite(terrainHeightAt(x, z)));
            fuzzCheck(std::isfinite(terrainBrightnessAt(x, z)));
        }
    }
    return 0;
}
