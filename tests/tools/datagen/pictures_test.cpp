// The generated pictures: sizes, seams where pictures repeat or meet, and the looks their
// uses rely on (a dark background that survives being added to itself, neutral ground, ...).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "data_files.h"

namespace {

struct PictureSize {
    const char* name;
    int width;
    int height;
};

// Expected width and height of each picture, in pixels.
const PictureSize pictureSizes[] = {
    {"intro.bmp",         512, 128},
    {"quillfen-grup.bmp", 256, 256},
    {"one_ring.bmp",      256, 128},
    {"right.bmp",         512, 256},
    {"back.bmp",          512, 256},
    {"left.bmp",          512, 256},
    {"front.bmp",         512, 256},
    {"top.bmp",           256, 256},
    {"bottom.bmp",        256, 256},
    {"rock.bmp",          128, 128},
    {"tree.bmp",          256, 256},
    {"water.bmp",         128, 128},
};

// Mean colour distance between column xa of a and column xb of b (same height).
float columnGap(const LoadedPicture& a, int xa, const LoadedPicture& b, int xb) {
    float sum = 0;
    // Uses a's height for both pictures, so b must be at least as tall as a.
    for (int y = 0; y < a.height; ++y) sum += colourDistance(a.at(xa, y), b.at(xb, y));
    return sum / a.height;
}

float rowGap(const LoadedPicture& p, int ya, int yb) {
    float sum = 0;
    for (int x = 0; x < p.width; ++x) sum += colourDistance(p.at(x, ya), p.at(x, yb));
    return sum / p.width;
}

// The typical step between neighbouring columns (rows) inside the picture.
float innerColumnStep(const LoadedPicture& p) {
    float sum = 0;
    // Averages over width - 1 neighbouring pairs. For example, a 128-pixel-wide picture gives 127
    // gaps.
    for (int x = 0; x + 1 < p.width; ++x) sum += columnGap(p, x, p, x + 1);
    return sum / (p.width - 1);
}

float innerRowStep(const LoadedPicture& p) {
    float sum = 0;
    for (int y = 0; y + 1 < p.height; ++y) sum += rowGap(p, y, y + 1);
    return sum / (p.height - 1);
}

// A seam is invisible when it is no larger than an ordinary step between neighbours.
constexpr float seamAllowance = 1.5f;
// Lets near-flat pictures pass: when the inner step is close to 0, 1.5 times it would allow no
// difference at all. For example, an inner step of 0.02 allows a seam of up to 0.04.
constexpr float seamSlack = 0.01f;

Rgbf meanColour(const LoadedPicture& p) {
    Rgbf sum{0, 0, 0};
    for (const Rgbf& c : p.pixels) sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
    const float n = static_cast<float>(p.pixels.size());
    return {sum.r / n, sum.g / n, sum.b / n};
}

TEST(DataPictures, EveryPictureLoadsAtItsSize) {
    for (const PictureSize& size : pictureSizes) {
        const LoadedPicture p = loadPicture(size.name);
        EXPECT_EQ(p.width, size.width) << size.name;
        EXPECT_EQ(p.height, size.height) << size.name;
    }
}

TEST(DataPictures, RepeatedPicturesTileWithoutSeams) {
    struct Tiling {
        const char* name;
        bool down;  // repeats vertically as well as across
    };
    const Tiling tilings[] = {{"quillfen-grup.bmp", true}, {"one_ring.bmp", true},
                              {"bottom.bmp", true},        {"rock.bmp", true},
                              {"water.bmp", true},         {"tree.bmp", false}};
    for (const Tiling& tiling : tilings) {
        const LoadedPicture p = loadPicture(tiling.name);
        ASSERT_GT(p.width, 0) << tiling.name;
        // The last column placed against the first, as they meet when the picture repeats across.
        const float across = columnGap(p, p.width - 1, p, 0);
        EXPECT_LE(across, seamAllowance * innerColumnStep(p) + seamSlack)
            << tiling.name << ": right edge against left edge";
        if (tiling.down) {
            const float down = rowGap(p, p.height - 1, 0);
            EXPECT_LE(down, seamAllowance * innerRowStep(p) + seamSlack)
                << tiling.name << ": bottom edge against top edge";
        }
    }
}

TEST(DataPictures, SkyWallsFormOnePanoramaTurningRight) {
    // The wall order going right. The modulo wraps front.bmp back to right.bmp, so all four seams
    // are checked.
    const char* const order[] = {"right.bmp", "back.bmp", "left.bmp", "front.bmp"};
    for (int i = 0; i < 4; ++i) {
        const LoadedPicture a = loadPicture(order[i]);
        const LoadedPicture b = loadPicture(order[(i + 1) % 4]);
        ASSERT_GT(a.width, 0);
        ASSERT_GT(b.width, 0);
        const float seam = columnGap(a, a.width - 1, b, 0);
        EXPECT_LE(seam, seamAllowance * innerColumnStep(a) + seamSlack)
            << order[i] << "'s right edge against " << order[(i + 1) % 4] << "'s left edge";
    }
}

TEST(DataPictures, SkyWallsShowSkyOverForest) {
    for (const char* name : {"right.bmp", "back.bmp", "left.bmp", "front.bmp"}) {
        const LoadedPicture p = loadPicture(name);
        ASSERT_GT(p.width, 0);
        float skyBlue = 0, skyRed = 0, lowLight = 0;
        for (int x = 0; x < p.width; ++x) {
            skyBlue += p.at(x, 0).b;
            skyRed += p.at(x, 0).r;
            const Rgbf low = p.at(x, p.height - 1);
            lowLight += (low.r + low.g + low.b) / 3;
        }
        // Compares summed blue and red over the top row, which is the same as comparing their
        // means.
        EXPECT_GT(skyBlue, skyRed) << name << ": the top row should be blue sky";
        EXPECT_GT(skyBlue / p.width, 0.6f) << name << ": the sky should be bright";
        EXPECT_LT(lowLight / p.width, 0.25f) << name << ": the bottom row should be dark forest";
    }
}

// The ceiling's edge that meets a wall's top row, as (s, t) of the ceiling for s of the wall,
// from the skybox's vertex table: the ceiling maps s to z = 200 - 400 s and t to
// x = 200 - 400 t; the walls' top edges run right (z = -200, x from -200 to 200), back
// (x = 200, z from -200 to 200), left (z = 200, x from 200 to -200), front (x = -200, z from
// 200 to -200).
struct CeilingEdge {
    const char* wall;
    float s0, sPerWallS;  // ceiling s = s0 + sPerWallS * wall s
    float t0, tPerWallS;  // ceiling t = t0 + tPerWallS * wall s
};

// Traced for the right wall: its top edge has z = -200, which is ceiling s = 1. Its x runs from
// -200 to 200 as the wall's s goes from 0 to 1, so the ceiling's t = 1 - wall s. Hence s0 1,
// sPerWallS 0, t0 1, tPerWallS -1.
const CeilingEdge ceilingEdges[] = {
    {"right.bmp", 1,  0, 1, -1},
    {"back.bmp",  1, -1, 0,  0},
    {"left.bmp",  0,  0, 0,  1},
    {"front.bmp", 0,  1, 1,  0},
};

TEST(DataPictures, CeilingMeetsTheWallsTopEdges) {
    const LoadedPicture top = loadPicture("top.bmp");
    ASSERT_GT(top.width, 0);
    for (const CeilingEdge& edge : ceilingEdges) {
        const LoadedPicture wall = loadPicture(edge.wall);
        ASSERT_GT(wall.width, 0);
        float sum = 0;
        for (int x = 0; x < wall.width; ++x) {
            // Samples the centre of each wall column.
            const float s = (x + 0.5f) / wall.width;
            const float cs = edge.s0 + edge.sPerWallS * s, ct = edge.t0 + edge.tPerWallS * s;
            // A ceiling coordinate of exactly 1 would index one past the last texel, so it is
            // clamped onto the last one.
            const int tx = std::clamp(static_cast<int>(cs * top.width), 0, top.width - 1);
            const int ty = std::clamp(static_cast<int>(ct * top.height), 0, top.height - 1);
            sum += colourDistance(wall.at(x, 0), top.at(tx, ty));
        }
        EXPECT_LE(sum / wall.width, 0.03f) << edge.wall << "'s top edge against the ceiling";
    }
}

TEST(DataPictures, BackgroundStaysDarkWhenAddedToItself) {
    const Rgbf mean = meanColour(loadPicture("quillfen-grup.bmp"));
    // Adding the picture to itself doubles each channel. A mean of at most 0.3 keeps the doubled
    // mean at or below 0.6.
    EXPECT_LE(mean.r, 0.3f);
    EXPECT_LE(mean.g, 0.3f);
    EXPECT_LE(mean.b, 0.3f);
    EXPECT_GT(mean.r + mean.g + mean.b, 0.15f) << "expected a picture, not black";
}

TEST(DataPictures, GroundIsNearNeutralSoTheTerrainColoursShowThrough) {
    const LoadedPicture p = loadPicture("bottom.bmp");
    ASSERT_GT(p.width, 0);
    float chroma = 0, light = 0;
    for (const Rgbf& c : p.pixels) {
        // Chroma is a pixel's largest channel minus its smallest, so a grey pixel gives 0.
        chroma += std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
        light += (c.r + c.g + c.b) / 3;
    }
    EXPECT_LT(chroma / p.pixels.size(), 0.15f);
    EXPECT_GT(light / p.pixels.size(), 0.45f) << "the terrain multiplies by it: too dark";
}

TEST(DataPictures, LogoIsCrispLitLetteringOnBlack) {
    const LoadedPicture p = loadPicture("intro.bmp");
    ASSERT_GT(p.width, 0);
    float border = 0;
    int lit = 0, hardEdges = 0;
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const Rgbf c = p.at(x, y);
            const float light = (c.r + c.g + c.b) / 3;
            // The border is a frame 4 pixels wide on every side. Its brightest pixel must stay
            // almost black.
            if (x < 4 || y < 4 || x >= p.width - 4 || y >= p.height - 4) border = std::max(border, light);
            if (light > 0.5f) ++lit;
            // Counts horizontal neighbours whose lightness differs by more than 0.4. A blurred or
            // scaled logo spreads each edge over several small steps and counts fewer.
            if (x > 0 && std::abs(light - (p.at(x - 1, y).r + p.at(x - 1, y).g + p.at(x - 1, y).b) / 3) > 0.4f) ++hardEdges;
        }
    }
    EXPECT_LT(border, 0.03f) << "the frame of the picture should be black";
    const float litShare = static_cast<float>(lit) / (p.width * p.height);
    // Between 8% and 50% of all pixels must be lit above 0.5 lightness.
    EXPECT_GT(litShare, 0.08f);
    EXPECT_LT(litShare, 0.5f);
    EXPECT_GT(hardEdges, 200) << "letter edges should be sharp at 1:1";
}

TEST(DataPictures, SurfacesHaveTheirColours) {
    const Rgbf ring = meanColour(loadPicture("one_ring.bmp"));
    // Red above green above blue, with red above 0.75, is the test's reading of gold.
    EXPECT_GT(ring.r, 0.75f);
    EXPECT_GT(ring.r, ring.g);
    EXPECT_GT(ring.g, ring.b) << "the ring should be gold";
    const Rgbf water = meanColour(loadPicture("water.bmp"));
    EXPECT_GT(water.b, water.r);
    EXPECT_GT(water.g, water.r) << "water should be blue-green";
    const Rgbf rock = meanColour(loadPicture("rock.bmp"));
    // Grey here means the mean colour's channels lie within 0.1 of one another.
    EXPECT_LT(std::max({rock.r, rock.g, rock.b}) - std::min({rock.r, rock.g, rock.b}), 0.1f)
        << "rock should be grey";
}

}  // namespace
