#pragma once
// Heightmaps and the flythrough's full set of data files, written by the tests themselves.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "parts/flythrough/terrain.h"
#include "support/ramp_picture.h"
#include "support/scratch_dir.h"
#include "support/test_files.h"

// 64 x 64 height bytes from heightAt(row, col).
inline Bytes heightmapFile(const std::function<unsigned char(int, int)>& heightAt) {
    Bytes out;
    for (int row = 0; row < terrainSide; ++row) {
        for (int col = 0; col < terrainSide; ++col) out.push_back(heightAt(row, col));
    }
    return out;
}

// Heights that change in every direction, from a fixed linear congruential sequence.
inline Bytes bumpyHeightmapFile() {
    uint32_t state = 12345;
    return heightmapFile([&state](int, int) {
        state = state * 1664525u + 1013904223u;
        return static_cast<unsigned char>(state >> 24);
    });
}

inline Bytes flatHeightmapFile() {
    return heightmapFile([](int, int) { return static_cast<unsigned char>(0); });
}

// One solid colour per picture slot, none of them white and none with red, so that white or
// reddish text ink stands out against any of them.
// slot is the texture slot the part loads the picture into.
struct FlyPicture {
    const char* path;
    int slot;
    Rgb colour;
};

inline const FlyPicture flyTestPictures[] = {
    {"data/right.bmp",  1,  {0, 200, 0}},
    {"data/left.bmp",   2,  {0, 0, 200}},
    {"data/front.bmp",  3,  {0, 200, 200}},
    {"data/back.bmp",   4,  {0, 100, 50}},
    {"data/bottom.bmp", 5,  {0, 160, 80}},
    {"data/top.bmp",    6,  {0, 60, 160}},
    {"data/rock.bmp",   8,  {0, 90, 90}},
    {"data/tree.bmp",   9,  {0, 120, 0}},
    {"data/water.bmp",  10, {0, 0, 255}},
};

// The pictures as ramps (see support/ramp_picture.h) instead, each with a blue of 20 x its
// slot, so that a pixel tells which picture reached it and where in it.
constexpr int flyRampSide = 32;
inline int flyRampBlue(int slot) { return 20 * slot; }

inline void writeFlythroughRamps(const ScratchDir& dir) {
    for (const FlyPicture& picture : flyTestPictures) {
        dir.write(picture.path,
                  rampPicture(flyRampSide, static_cast<unsigned char>(flyRampBlue(picture.slot))));
    }
}

inline const char* const flyTestModels[] = {
    "data/horse.mod", "data/rock2.mod", "data/rock3.mod", "data/tree.mod"};

// A tiny triangle: the placed objects barely show, so that tests can read the scene around
// them.
inline Bytes tinyModelFile() {
    const ModelFace face = {{0, 1, 2}, {0, 1, 0}, {0, 0, 1}};
    return modelFile({{0, 0, 0}, {0.1f, 0, 0}, {0, 0.1f, 0}}, {face});
}

// A 20 x 20 square standing on the model's origin in its x-y plane, facing +z, its picture
// upright and unmirrored seen from the front: s = (x + 10) / 20, t = (20 - y) / 20.
inline Bytes panelModelFile() {
    return modelFile({{-10, 0, 0}, {10, 0, 0}, {10, 20, 0}, {-10, 20, 0}},
                     {{{0, 1, 2}, {0, 1, 1}, {1, 1, 0}}, {{0, 2, 3}, {0, 1, 0}, {1, 0, 0}}});
}

// Every file the part loads, in a scratch data/ folder, but for those named in missing.
inline void writeFlythroughFiles(const ScratchDir& dir, const Bytes& heightmap,
                                 const std::vector<std::string>& missing = {}) {
    const auto wanted = [&missing](const std::string& path) {
        return std::find(missing.begin(), missing.end(), path) == missing.end();
    };
    if (wanted("data/rohan.raw")) dir.write("data/rohan.raw", heightmap);
    for (const FlyPicture& picture : flyTestPictures) {
        if (wanted(picture.path)) dir.write(picture.path, solidBitmap(32, 32, picture.colour));
    }
    for (const char* path : flyTestModels) {
        if (wanted(path)) dir.write(path, tinyModelFile());
    }
}
