#pragma once
// A picture whose colour encodes its own texture coordinates, and what it shows at a
// coordinate, so that a test can read back from a pixel where a surface sampled its texture.
#include <algorithm>
#include <cmath>

#include "support/test_files.h"

// side x side: red = column and green = row, each times 128 / side (so 0 up to 127 at side
// 128), blue fixed, which tells one picture from another.
inline Bytes rampPicture(int side = 128, unsigned char blue = 0) {
    BitmapFields fields;
    fields.width = side;
    fields.height = side;
    const int step = 128 / side;
    return bitmapFile(fields, [step, blue](int x, int y) {
        return Rgb{static_cast<unsigned char>(step * x), static_cast<unsigned char>(step * y), blue};
    });
}

// Red (from s) or green (from t) of a ramp of that side sampled with linear filtering at
// coordinate u on a repeating texture, or -1 within a fortieth of the picture of its wrap,
// where filtering blends both edges.
inline double rampAt(double u, int side = 128) {
    const double f = u - std::floor(u);
    if (f < 0.025 || f > 0.975) return -1;
    return 128 * f - 64.0 / side;
}

// The same on a texture with clamped edges: the edge texels hold beyond them.
inline double clampedRampAt(double u, int side = 128) {
    const double texel = std::clamp(side * u - 0.5, 0.0, side - 1.0);
    return texel * 128 / side;
}
