// gluPerspective and gluBuild2DMipmaps as GLU computes them: the perspective in double
// precision, multiplied in as single; the picture turned from blue-green-red to the red-green-
// blue ES takes, scaled to powers of two (each side to its nearest, within the largest texture
// the driver takes) with a box filter, then halved level by level down to one pixel.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/fixed_function/layer.h"

namespace {

using Picture = std::vector<unsigned char>;  // red-green-blue, rows packed

// The power of two nearest to value as GLU rounds: down, unless the two highest bits are set.
int nearestPower(int value) {
    int power = 1;
    while (value > 1) {
        if (value == 3) return power * 4;
        value >>= 1;
        power *= 2;
    }
    return power;
}

// Rows aligned to 4 bytes, as GL unpacks them by default, blue-green-red or red-green-blue.
Picture packedRgb(const unsigned char* data, int width, int height, bool bgr) {
    const size_t rowBytes = (static_cast<size_t>(width) * 3 + 3) & ~static_cast<size_t>(3);
    Picture rgb(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        const unsigned char* row = data + y * rowBytes;
        unsigned char* out = &rgb[static_cast<size_t>(y) * width * 3];
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < 3; ++c) out[3 * x + c] = row[3 * x + (bgr ? 2 - c : c)];
        }
    }
    return rgb;
}

// Each output pixel the area-weighted mean of the input pixels its box covers; a box smaller
// than an input pixel, when enlarging, is one input pixel wide.
Picture scaled(const Picture& in, int width, int height, int newWidth, int newHeight) {
    Picture out(static_cast<size_t>(newWidth) * newHeight * 3);
    const float scaleX = static_cast<float>(width) / newWidth;
    const float scaleY = static_cast<float>(height) / newHeight;
    const float halfX = width > newWidth ? scaleX / 2 : 0.5f;
    const float halfY = height > newHeight ? scaleY / 2 : 0.5f;
    for (int i = 0; i < newHeight; ++i) {
        const float centreY = scaleY * (i + 0.5f);
        const float lowY = centreY - halfY, highY = centreY + halfY;
        for (int j = 0; j < newWidth; ++j) {
            const float centreX = scaleX * (j + 0.5f);
            const float lowX = centreX - halfX, highX = centreX + halfX;
            float totals[3] = {0, 0, 0};
            float area = 0;
            for (float y = lowY, yInt = std::floor(y); y < highY; y = ++yInt) {
                const int row = (static_cast<int>(yInt) + height) % height;
                const float yPart = std::min(highY, yInt + 1) - y;
                for (float x = lowX, xInt = std::floor(x); x < highX; x = ++xInt) {
                    const int column = (static_cast<int>(xInt) + width) % width;
                    const float part = (std::min(highX, xInt + 1) - x) * yPart;
                    area += part;
                    const unsigned char* p = &in[(static_cast<size_t>(row) * width + column) * 3];
                    for (int c = 0; c < 3; ++c) totals[c] += p[c] * part;
                }
            }
            unsigned char* o = &out[(static_cast<size_t>(i) * newWidth + j) * 3];
            for (int c = 0; c < 3; ++c) {
                o[c] = static_cast<unsigned char>((totals[c] + 0.5f) / area);
            }
        }
    }
    return out;
}

// The next level: each pixel the rounded mean of the two or four it covers.
Picture halved(const Picture& in, int width, int height) {
    const int newWidth = std::max(1, width / 2), newHeight = std::max(1, height / 2);
    const int stepX = width > 1 ? 1 : 0, stepY = height > 1 ? 1 : 0;
    const int count = (stepX + 1) * (stepY + 1);
    Picture out(static_cast<size_t>(newWidth) * newHeight * 3);
    for (int y = 0; y < newHeight; ++y) {
        for (int x = 0; x < newWidth; ++x) {
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int dy = 0; dy <= stepY; ++dy) {
                    for (int dx = 0; dx <= stepX; ++dx) {
                        sum += in[((static_cast<size_t>(2 * y + dy) * width) + 2 * x + dx) * 3 + c];
                    }
                }
                out[(static_cast<size_t>(y) * newWidth + x) * 3 + c] =
                    static_cast<unsigned char>((sum + count / 2) / count);
            }
        }
    }
    return out;
}

}  // namespace

void fixedGluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar) {
    const double radians = fovy / 2 * M_PI / 180;
    const double deltaZ = zFar - zNear;
    const double sine = std::sin(radians);
    if (deltaZ == 0 || sine == 0 || aspect == 0) return;
    const double cotangent = std::cos(radians) / sine;
    Matrix m = {};
    m.m[0] = static_cast<float>(cotangent / aspect);
    m.m[5] = static_cast<float>(cotangent);
    m.m[10] = static_cast<float>(-(zFar + zNear) / deltaZ);
    m.m[11] = -1;
    m.m[14] = static_cast<float>(-2 * zNear * zFar / deltaZ);
    multiplyCurrentMatrix(m);
}

// Three-component unsigned byte pictures, blue-green-red (GL_BGR_EXT) or red-green-blue.
GLint fixedGluBuild2DMipmaps(GLenum, GLint, GLsizei width, GLsizei height, GLenum format, GLenum,
                             const void* data) {
    if (width < 1 || height < 1) return GL_INVALID_VALUE;
    GLint maxSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
    Picture level = packedRgb(static_cast<const unsigned char*>(data), width, height,
                              format == GL_BGR_EXT);
    const int levelWidth = std::min(nearestPower(width), maxSide);
    const int levelHeight = std::min(nearestPower(height), maxSide);
    if (levelWidth != width || levelHeight != height) {
        level = scaled(level, width, height, levelWidth, levelHeight);
    }
    int w = levelWidth, h = levelHeight;
    for (GLint n = 0;; ++n) {
        uploadTextureLevel(n, w, h, GL_RGB, 1, level.data());
        if (w == 1 && h == 1) return 0;
        level = halved(level, w, h);
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
    }
}
