/*
 * Whole-mask filters for the lettering: placeMask shifts a mask into a canvas of a new size,
 * blurMask runs a separable box filter three times in each direction, and dilateMask keeps the
 * maximum over a disc. Each returns a new mask and leaves its input as it was.
 */
#include "tools/datagen/mask_effects.h"

#include <algorithm>

namespace {

// One direction of a box blur: each output pixel is the mean of 2 * radius + 1 input pixels along
// its row or column. Reads past the edge count as 0, so the edges fade; radius 2 averages 5 pixels
// with scale 0.2.
Mask boxPass(const Mask& in, int radius, bool horizontal) {
    Mask out(in.width, in.height);
    const float scale = 1.0f / (2 * radius + 1);
    for (int y = 0; y < in.height; ++y) {
        for (int x = 0; x < in.width; ++x) {
            float sum = 0;
            for (int k = -radius; k <= radius; ++k) {
                sum += horizontal ? in.at(x + k, y) : in.at(x, y + k);
            }
            out.at(x, y) = sum * scale;
        }
    }
    return out;
}

}  // namespace

Mask placeMask(const Mask& source, int width, int height, int x, int y) {
    Mask out(width, height);
    for (int j = 0; j < height; ++j) {
        for (int i = 0; i < width; ++i) out.at(i, j) = source.at(i - x, j - y);
    }
    return out;
}

Mask blurMask(const Mask& mask, int radius) {
    Mask out = mask;
    // Three box passes approximate a Gaussian; radius 0 returns the mask unchanged, since each
    // pass averages one pixel.
    for (int pass = 0; pass < 3; ++pass) {
        out = boxPass(boxPass(out, radius, true), radius, false);
    }
    return out;
}

Mask dilateMask(const Mask& mask, int radius) {
    Mask out(mask.width, mask.height);
    for (int y = 0; y < mask.height; ++y) {
        for (int x = 0; x < mask.width; ++x) {
            float best = 0;
            for (int dy = -radius; dy <= radius; ++dy) {
                for (int dx = -radius; dx <= radius; ++dx) {
                    // Only offsets inside the disc count: radius 1 takes the centre and its four
                    // neighbours but not the diagonals (1 + 1 > 1).
                    if (dx * dx + dy * dy <= radius * radius) {
                        best = std::max(best, mask.at(x + dx, y + dy));
                    }
                }
            }
            out.at(x, y) = best;
        }
    }
    return out;
}
