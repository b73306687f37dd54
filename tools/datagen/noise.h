#pragma once
// Deterministic noise from integer hashes and fixed seeds: the same numbers on every run.
// Coordinates are in lattice cells. A period of n > 0 makes a function repeat every n cells
// along that axis (so pictures made from it tile); 0 means no repetition.
#include <cstdint>

uint32_t hashCell(int x, int y, uint32_t seed);

// Uniform in [0, 1), one value per lattice cell.
float cellRandom(int x, int y, uint32_t seed);

// Gradient noise, about -1 to 1, smooth, 0 at every lattice point.
float gradientNoise(float x, float y, uint32_t seed, int periodX, int periodY);

// Octaves of gradient noise, each at twice the frequency (and period) and `gain` times the
// amplitude of the one before, scaled back to about -1 to 1.
float fractalNoise(float x, float y, uint32_t seed, int octaves, int periodX, int periodY,
                   float gain = 0.5f);

// Distance to the nearest of one random feature point per lattice cell (cellular noise), and
// the random value of that point's cell, for stones, scales and cells. Distance is in cells.
struct CellHit {
    float distance;
    float secondDistance;
    float value;
};
CellHit nearestFeature(float x, float y, uint32_t seed, int periodX, int periodY);

// A small sequential generator (xorshift32) for placing things.
struct Random {
    uint32_t state;
    explicit Random(uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}
    uint32_t next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    // Uniform in [lo, hi).
    float range(float lo, float hi) { return lo + (hi - lo) * (next() >> 8) * (1.0f / 16777216.0f); }
};

// Fractal noise over a tiling picture: u and v run 0 to 1 across it, with cellsU x cellsV
// lattice cells in the first octave, so the result repeats exactly at u, v = 0 and 1.
inline float tileNoise(float u, float v, int cellsU, int cellsV, uint32_t seed, int octaves,
                       float gain = 0.5f) {
    return fractalNoise(u * cellsU, v * cellsV, seed, octaves, cellsU, cellsV, gain);
}
