// tree.bmp: spruce needles in the top half and bark in the bottom half (see tree_picture.h).
#include <algorithm>
#include <cmath>

#include "tools/datagen/noise.h"
#include "tools/datagen/picture_makers.h"
#include "tools/datagen/tree_picture.h"

namespace {

constexpr int treeSide = 256;

Colour needles(float u, float v) {
    const float clumps = tileNoise(u, v, 6, 3, 501, 4);
    // Short slanted strokes: noise stretched along the needles' direction.
    const float strokes = tileNoise(u + v * 0.5f, v, 40, 10, 503, 2);
    Colour c = mix(Colour{0.07f, 0.20f, 0.08f}, Colour{0.22f, 0.42f, 0.16f}, 0.5f + 0.5f * clumps);
    c = c * (0.8f + 0.35f * strokes);
    return c;
}

Colour bark(float u, float v) {
    const float ridges = tileNoise(u, v, 24, 3, 511, 3);
    const float plates = tileNoise(u, v, 8, 4, 513, 4);
    Colour c = mix(Colour{0.24f, 0.16f, 0.10f}, Colour{0.45f, 0.33f, 0.22f}, 0.5f + 0.5f * plates);
    c = c * (0.75f + 0.45f * std::max(0.0f, ridges));
    return c;
}

}  // namespace

Picture makeTreePicture() {
    Picture picture(treeSide, treeSide);
    for (int y = 0; y < treeSide; ++y) {
        for (int x = 0; x < treeSide; ++x) {
            const float u = (x + 0.5f) / treeSide, t = (y + 0.5f) / treeSide;
            // Each half tiles across; down its own half it runs 0 to 1.
            picture.at(x, y) = t < 0.5f ? needles(u, t * 2) : bark(u, t * 2 - 1);
        }
    }
    return picture;
}
