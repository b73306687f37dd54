#include "parts/orbit/ring_mesh.h"

#include <GL/gl.h>

#include <cmath>

#include "resources/textures.h"

Vec3 ringPositions[ringPointCount];
Vec3 ringNormals[ringPointCount];
float ringTexS[ringPointCount];
float ringTexT[ringPointCount];

namespace {

// 2 pi / 16 and 2 pi / 48 as computed with pi = 3.141: each turn falls a hair short of
// closing, which the wrapped indices hide.
constexpr float tubeStep = 0.392625f;
constexpr float ringStep = 0.130875f;
constexpr float centreRadius = 50;
constexpr float tubeRadius = 6;
constexpr float verticalStretch = 1.9f;
constexpr float smoothingWeight = 0.2f;

int pointIndex(int row, int column) {
    return ((row + ringRows) % ringRows) * ringColumns + (column + ringColumns) % ringColumns;
}

void buildPositions() {
    for (int i = 0; i < ringRows; ++i) {
        const float a = static_cast<float>(i) * tubeStep;
        const float sa = std::sin(a), ca = std::cos(a);
        const float y = sa * verticalStretch * tubeRadius;
        const float w = ca * tubeRadius;  // outward from the centre line
        const float tRow = static_cast<float>(i) * 0.0625f - 0.5f;
        for (int j = 0; j < ringColumns; ++j) {
            const float b = static_cast<float>(j) * ringStep;
            const float cb = std::cos(b), sb = std::sin(b);
            const int k = pointIndex(i, j);
            ringPositions[k] = {cb * centreRadius + w * cb, y, w * sb + sb * centreRadius};
            ringTexS[k] = static_cast<float>(j * 4) / 48.0f;
            ringTexT[k] = tRow;
        }
    }
}

// The unit normal of the quad that starts at each grid point, pointing out of the tube; a
// degenerate quad keeps a zero normal.
void buildFaceNormals(Vec3* faces) {
    for (int i = 0; i < ringRows; ++i) {
        for (int j = 0; j < ringColumns; ++j) {
            const Vec3& p = ringPositions[pointIndex(i, j)];
            Vec3 toNextRow, fromNextColumn;
            vecSub(toNextRow, ringPositions[pointIndex(i + 1, j)], p);
            vecSub(fromNextColumn, p, ringPositions[pointIndex(i, j + 1)]);
            Vec3& f = faces[pointIndex(i, j)];
            vecCross(f, fromNextColumn, toNextRow);
            const float len2 = f.x * f.x + f.y * f.y + f.z * f.z;
            if (len2 != 0) {
                const float inverse = 1.0f / std::sqrt(len2);
                f = {f.x * inverse, f.y * inverse, f.z * inverse};
            }
        }
    }
}

Vec3 add(const Vec3& a, const Vec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }

// A plus-shaped stencil centred on the point's own quad, summed in this order and left
// unnormalised.
void smoothNormals(const Vec3* faces) {
    for (int i = 0; i < ringRows; ++i) {
        for (int j = 0; j < ringColumns; ++j) {
            Vec3 sum = add(faces[pointIndex(i, j - 1)], faces[pointIndex(i - 1, j)]);
            sum = add(sum, faces[pointIndex(i + 1, j)]);
            sum = add(sum, faces[pointIndex(i, j + 1)]);
            sum = add(sum, faces[pointIndex(i, j)]);
            ringNormals[pointIndex(i, j)] = {smoothingWeight * sum.x, smoothingWeight * sum.y,
                                             smoothingWeight * sum.z};
        }
    }
}

void sendPoint(int row, int column, float s, float t) {
    const int k = pointIndex(row, column);
    glTexCoord2f(s, t);
    glNormal3fv(&ringNormals[k].x);
    glVertex3fv(&ringPositions[k].x);
}

// One band of the strip, from row `row` to the row after it, closed by repeating column 0 at
// s = 4 so the texture runs on across the seam. nextT is the t the next row is sent with.
void sendBand(int row, float nextT) {
    const int next = (row + 1) % ringRows;
    for (int j = 0; j < ringColumns; ++j) {
        sendPoint(row, j, ringTexS[pointIndex(row, j)], ringTexT[pointIndex(row, j)]);
        sendPoint(next, j, ringTexS[pointIndex(next, j)], nextT);
    }
    sendPoint(row, 0, 4.0f, ringTexT[pointIndex(row, 0)]);
    sendPoint(next, 0, 4.0f, nextT);
}

}  // namespace

void buildRingMesh() {
    Vec3 faceNormals[ringPointCount];
    buildPositions();
    buildFaceNormals(faceNormals);
    smoothNormals(faceNormals);
}

void drawRing() {
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, textureName(ringTextureSlot));
    // Every band has an even vertex count and shares its first and last points with its
    // neighbours, so the bands join with zero-area triangles and keep one winding.
    glBegin(GL_TRIANGLE_STRIP);
    for (int i = 0; i + 1 < ringRows; ++i) sendBand(i, ringTexT[pointIndex(i + 1, 0)]);
    sendBand(ringRows - 1, 0.5f);  // back to row 0, continuing t past 0.4375
    glEnd();
    glDisable(GL_TEXTURE_2D);
}
