/*
 * Hashes integer lattice cells with a seed, then builds per-cell uniform values, smooth gradient
 * noise, octave sums of that noise and nearest-feature cellular noise on those hashes. Each
 * function wraps lattice indices before hashing, so a positive period makes its result tile.
 */
#include "tools/datagen/noise.h"

#include <cmath>

namespace {

// C++ % keeps the sign of v, so -1 with period 4 gives -1, and adding the period turns it into 3.
// A period of 0 or less leaves v unchanged.
int wrap(int v, int period) {
    if (period <= 0) return v;
    const int m = v % period;
    return m < 0 ? m + period : m;
}

// Slope and curvature are zero at t = 0 and t = 1, so neighbouring cells join without creases.
float fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }

float gradientAt(int ix, int iy, float dx, float dy, uint32_t seed) {
    const float angle = cellRandom(ix, iy, seed) * 6.2831853f;
    return std::cos(angle) * dx + std::sin(angle) * dy;
}

}  // namespace

uint32_t hashCell(int x, int y, uint32_t seed) {
    uint32_t h = seed * 0x9E3779B1u ^ static_cast<uint32_t>(x) * 0x85EBCA77u ^
                 static_cast<uint32_t>(y) * 0xC2B2AE3Du;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

float cellRandom(int x, int y, uint32_t seed) {
    // Keeps the top 24 bits and divides by 2^24, so the largest result stays below 1.
    return (hashCell(x, y, seed) >> 8) * (1.0f / 16777216.0f);
}

float gradientNoise(float x, float y, uint32_t seed, int periodX, int periodY) {
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const int x0 = static_cast<int>(fx);
    const int y0 = static_cast<int>(fy);
    const float dx = x - fx;
    const float dy = y - fy;
    // Only the hashed corners wrap, while the offsets keep the unwrapped fraction. With period 2,
    // cells 0 and 2 therefore share a gradient.
    const int xa = wrap(x0, periodX), xb = wrap(x0 + 1, periodX);
    const int ya = wrap(y0, periodY), yb = wrap(y0 + 1, periodY);
    const float n00 = gradientAt(xa, ya, dx, dy, seed);
    const float n10 = gradientAt(xb, ya, dx - 1, dy, seed);
    const float n01 = gradientAt(xa, yb, dx, dy - 1, seed);
    const float n11 = gradientAt(xb, yb, dx - 1, dy - 1, seed);
    const float u = fade(dx);
    const float v = fade(dy);
    const float top = n00 + (n10 - n00) * u;
    const float bottom = n01 + (n11 - n01) * u;
    return 1.4142135f * (top + (bottom - top) * v);
}

float fractalNoise(float x, float y, uint32_t seed, int octaves, int periodX, int periodY,
                   float gain) {
    float sum = 0;
    float amplitude = 1;
    float total = 0;
    // Doubling the periods along with the coordinates keeps every octave repeating where the first
    // one does. Dividing by total (1.75 for three octaves at gain 0.5) needs octaves to be at
    // least 1.
    for (int i = 0; i < octaves; ++i) {
        sum += amplitude * gradientNoise(x, y, seed + 101u * i, periodX, periodY);
        total += amplitude;
        amplitude *= gain;
        x *= 2;
        y *= 2;
        periodX *= 2;
        periodY *= 2;
    }
    return sum / total;
}

// Scans the 3 x 3 cells around the point. Hashes use wrapped indices but positions use unwrapped
// ones, so distances stay right across a period seam.
CellHit nearestFeature(float x, float y, uint32_t seed, int periodX, int periodY) {
    const int cx = static_cast<int>(std::floor(x));
    const int cy = static_cast<int>(std::floor(y));
    CellHit hit{1e9f, 1e9f, 0};
    for (int oy = -1; oy <= 1; ++oy) {
        for (int ox = -1; ox <= 1; ++ox) {
            const int kx = wrap(cx + ox, periodX);
            const int ky = wrap(cy + oy, periodY);
            const float px = cx + ox + cellRandom(kx, ky, seed);
            const float py = cy + oy + cellRandom(kx, ky, seed + 7u);
            const float d = std::hypot(px - x, py - y);
            if (d < hit.distance) {
                hit.secondDistance = hit.distance;
                hit.distance = d;
                hit.value = cellRandom(kx, ky, seed + 13u);
            } else if (d < hit.secondDistance) {
                hit.secondDistance = d;
            }
        }
    }
    return hit;
}
