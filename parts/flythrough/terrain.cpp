/*
 * Builds the landscape from the heightmap and answers height and brightness queries on it.
 * buildTerrain reads the bytes into scratch memory, then fills positions, texture coordinates,
 * height colours and strip indices. It takes face normals from neighbouring vertices, averages
 * them with their neighbours and multiplies the colours by the light toward the fixed point. The
 * scratch buffers are freed before it returns. The samplers read only terrainPositions and
 * terrainColours, so they need a successful build first, and brightness reflects any later edits
 * to the colours.
 */
#include "parts/flythrough/terrain.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "resources/data_root.h"

Vec3 terrainPositions[terrainVertexCount];
float terrainTexCoords[terrainVertexCount][2];
float terrainColours[terrainVertexCount][3];
uint32_t terrainStrips[terrainStripCount][terrainStripLength];

const Vec3 terrainLightPoint = {-500.0f, 1000.0f, 500.0f};

namespace {

// Index of the last row and column (63); vertices there have no next neighbour.
constexpr int last = terrainSide - 1;
constexpr Vec3 up = {0.0f, 1.0f, 0.0f};

// Scales v to unit length; a zero vector stays as it is.
void normalise(Vec3& v) {
    const float lengthSquared = v.x * v.x + v.y * v.y + v.z * v.z;
    if (lengthSquared == 0.0f) return;
    const float inverse = 1.0f / std::sqrt(lengthSquared);
    v.x *= inverse;
    v.y *= inverse;
    v.z *= inverse;
}

// Reads exactly one 4096-byte block. 1 on success.
int readHeights(const char* path, unsigned char* heights) {
    std::FILE* file = openDataFile(path);
    if (!file) return 0;
    // Reading one 4096-byte item means a short file yields 0 items, so a partial heightmap fails
    // instead of leaving some heights unset.
    const size_t read = std::fread(heights, terrainVertexCount, 1, file);
    std::fclose(file);
    return read == 1;
}

void fillGrid(const unsigned char* heights) {
    for (int row = 0; row < terrainSide; ++row) {
        for (int col = 0; col < terrainSide; ++col) {
            const int i = row * terrainSide + col;
            // Example: col 63, row 10, byte 200 gives (315, 100, 50).
            terrainPositions[i] = {5.0f * col, 0.5f * heights[i], 5.0f * row};
        }
    }
    for (int row = 0; row < terrainSide; ++row) {
        for (int col = 0; col < terrainSide; ++col) {
            const int i = row * terrainSide + col;
            // A 0.25 step per cell repeats the texture every 4 cells, which is 20 world units.
            terrainTexCoords[i][0] = 0.25f * col;
            terrainTexCoords[i][1] = 0.25f * row;
        }
    }
    for (int i = 0; i < terrainVertexCount; ++i) {
        const float h = heights[i];
        // Red is h / 64 and green is 0.8 + h / 320, so byte 255 gives red about 3.98 and green
        // about 1.60 before lighting; byte 0 gives (0, 0.8, 0).
        terrainColours[i][0] = h * 0.015625f;
        terrainColours[i][1] = 0.8f + h * 0.003125f;
        terrainColours[i][2] = 0.0f;
    }
    for (int s = 0; s < terrainStripCount; ++s) {
        for (int c = 0; c < terrainSide; ++c) {
            // Strip 0 reads 0, 64, 1, 65, …, 63, 127: two indices per column, 128 in all.
            terrainStrips[s][2 * c] = static_cast<uint32_t>(terrainSide * s + c);
            terrainStrips[s][2 * c + 1] = static_cast<uint32_t>(terrainSide * (s + 1) + c);
        }
    }
}

// Face normals from the edges toward the next column and the next row; the last row and
// column use flat edges instead.
void faceNormals(Vec3* normals) {
    for (int row = 0; row < terrainSide; ++row) {
        for (int col = 0; col < terrainSide; ++col) {
            const int i = row * terrainSide + col;
            Vec3 a = {5.0f, 0.0f, 0.0f};
            Vec3 b = {0.0f, 0.0f, 5.0f};
            // On the last column or row there is no next vertex, so the flat 5-unit edge set above
            // is kept.
            if (col < last) vecSub(a, terrainPositions[i + 1], terrainPositions[i]);
            if (row < last) vecSub(b, terrainPositions[i + terrainSide], terrainPositions[i]);
            Vec3& n = normals[i];
            vecCross(n, b, a);
            normalise(n);
        }
    }
}

// The plain mean of a normal and its four neighbours, (0, 1, 0) standing in for those off the
// grid; deliberately not normalised again.
void smoothNormals(const Vec3* normals, Vec3* smoothed) {
    for (int row = 0; row < terrainSide; ++row) {
        for (int col = 0; col < terrainSide; ++col) {
            const int i = row * terrainSide + col;
            // Off the grid, up stands in, which pulls edge normals toward vertical.
            const Vec3 u = row > 0 ? normals[i - terrainSide] : up;
            const Vec3 w = col > 0 ? normals[i - 1] : up;
            const Vec3 e = col < last ? normals[i + 1] : up;
            const Vec3 d = row < last ? normals[i + terrainSide] : up;
            const Vec3& n = normals[i];
            // A mean of unit vectors has length at most 1, and less where they differ. Because the
            // mean is not normalised again, creases come out darker in bakeLight.
            smoothed[i] = {0.2f * (u.x + w.x + e.x + d.x + n.x),
                           0.2f * (u.y + w.y + e.y + d.y + n.y),
                           0.2f * (u.z + w.z + e.z + d.z + n.z)};
        }
    }
}

// Slopes turned away from the light point go fully black: there is no ambient term.
void bakeLight(const Vec3* smoothed) {
    for (int i = 0; i < terrainVertexCount; ++i) {
        Vec3 toLight;
        // The direction runs from this vertex to a point, not along a fixed axis, so every vertex
        // gets its own direction to the light.
        vecSub(toLight, terrainLightPoint, terrainPositions[i]);
        normalise(toLight);
        const Vec3& s = smoothed[i];
        // With a unit toLight and a smoothed length of at most 1, the cosine is at most 1, so
        // lighting only ever scales the colour down.
        const float cosine = s.x * toLight.x + s.y * toLight.y + s.z * toLight.z;
        for (float& channel : terrainColours[i]) channel = cosine > 0.0f ? channel * cosine : 0.0f;
    }
}

// The upper bound is excluded: below 315, gx stays under 63, so the +1 and +64 neighbours read in
// terrainHeightAt stay on the grid.
int inSampledSquare(float x, float z) {
    return x >= 0.0f && x < terrainExtent && z >= 0.0f && z < terrainExtent;
}

}  // namespace

int buildTerrain(const char* path) {
    auto* heights = static_cast<unsigned char*>(std::malloc(terrainVertexCount));
    auto* normals = static_cast<Vec3*>(std::malloc(terrainVertexCount * sizeof(Vec3)));
    auto* smoothed = static_cast<Vec3*>(std::malloc(terrainVertexCount * sizeof(Vec3)));
    // The && stops at the first failed allocation, so nothing is read into a null buffer; freeing
    // the null buffers below does nothing.
    const int ok = heights && normals && smoothed && readHeights(path, heights);
    if (ok) {
        fillGrid(heights);
        faceNormals(normals);
        smoothNormals(normals, smoothed);
        bakeLight(smoothed);
    }
    // All three scratch buffers are freed on both the success and the failure path.
    std::free(normals);
    std::free(smoothed);
    std::free(heights);
    return ok;
}

float terrainHeightAt(float x, float z) {
    if (!inSampledSquare(x, z)) return 0.0f;
    const float gx = x / 5.0f;
    const float gz = z / 5.0f;
    const int ix = static_cast<int>(gx);
    const int iz = static_cast<int>(gz);
    const float fx = gx - static_cast<float>(ix);
    const float fz = gz - static_cast<float>(iz);
    // k is the cell's corner with the smallest x and z; h1, h64 and h65 are the vertices +1, +64
    // and +65 from it.
    const int k = iz * terrainSide + ix;
    const float h0 = terrainPositions[k].y;
    const float h1 = terrainPositions[k + 1].y;
    const float h64 = terrainPositions[k + terrainSide].y;
    const float h65 = terrainPositions[k + terrainSide + 1].y;
    // The cell's diagonal runs from (ix + 1, iz) to (ix, iz + 1), as the strips cut it.
    if (1.0f - fx > fz) return h0 + fx * (h1 - h0) + fz * (h64 - h0);
    // This is the far triangle, (ix+1, iz), (ix, iz+1), (ix+1, iz+1). Example: at x = 7.5, z =
    // 2.5, fx = fz = 0.5 lies on the diagonal, and both formulas give 0.5 (h1 + h64).
    return h64 + fx * (h65 - h64) - (1.0f - fz) * (h65 - h1);
}

int terrainCornerIndex(float x, float z) {
    return terrainSide * static_cast<int>(z / 5.0f) + static_cast<int>(x / 5.0f);
}

float terrainBrightnessAt(float x, float z) {
    if (!inSampledSquare(x, z)) return 0.0f;
    const float* colour = terrainColours[terrainCornerIndex(x, z)];
    // Example: an unlit byte 0 would give (0 + 0.8) / 2 = 0.4, and the baked light then scales
    // that down.
    return 0.5f * (colour[0] + colour[1]);
}
