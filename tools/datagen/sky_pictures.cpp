// The skybox: one sky over a ring of forest, painted as a function of the viewing direction,
// so the four walls form one seamless panorama and the ceiling meets them without a seam.
//
// Box coordinates are eye-centred: x and z from -200 to 200, y from -70 (floor) to 80
// (ceiling); at heading 0 the eye looks along -z with +x to its right. On the walls s runs
// left to right as seen from inside and t = 0 is the top (ceiling) edge; the ceiling maps
// s to z = 200 - 400 s and t to x = 200 - 400 t.
#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/datagen/noise.h"
#include "tools/datagen/picture_makers.h"

namespace {

constexpr int wallWidth = 512;
constexpr int wallHeight = 256;
constexpr int topSide = 256;
constexpr float pi = 3.14159265f;
constexpr float degree = pi / 180;
constexpr int treelineBins = 8192;  // around the full turn of azimuth

float smoothStep(float a, float b, float x) {
    const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// Periodic in azimuth: noise sampled on a circle.
float ringNoise(float azimuth, float radius, uint32_t seed, int octaves) {
    return fractalNoise(radius * std::cos(azimuth) + 100, radius * std::sin(azimuth) + 100, seed,
                        octaves, 0, 0);
}

// The elevation (radians) of the top of the near forest, per azimuth bin: overlapping
// spruce silhouettes, each a tall narrow triangle with ragged branch tiers.
std::vector<float> forestTreeline() {
    std::vector<float> top(treelineBins, 0.0f);
    Random random(77);
    const int treeCount = 900;
    for (int i = 0; i < treeCount; ++i) {
        const float centre = random.range(0, 2 * pi);
        const float ground = 1.6f * degree + 1.8f * degree * ringNoise(centre, 3, 91, 3);
        const float height = random.range(1.5f, 4.5f) * degree;
        const float halfWidth = height * random.range(0.16f, 0.24f);
        const float tiers = random.range(5, 8);
        const int reach = static_cast<int>(halfWidth / (2 * pi) * treelineBins) + 1;
        const int middle = static_cast<int>(centre / (2 * pi) * treelineBins);
        for (int k = -reach; k <= reach; ++k) {
            const int bin = (middle + k + treelineBins) % treelineBins;
            const float offset = std::abs(k + 0.5f) / reach;  // 0 at the stem, 1 at the tips
            const float ragged = 1 - 0.35f * std::fmod((1 - offset) * tiers, 1.0f);
            const float crown = ground + height * (1 - offset) * ragged;
            top[bin] = std::max(top[bin], crown);
        }
    }
    return top;
}

float treelineAt(const std::vector<float>& top, float azimuth) {
    const float f = azimuth / (2 * pi) * treelineBins;
    const int i = static_cast<int>(std::floor(f));
    const float w = f - i;
    const float a = top[(i % treelineBins + treelineBins) % treelineBins];
    const float b = top[((i + 1) % treelineBins + treelineBins) % treelineBins];
    return a + (b - a) * w;
}

Colour skyColour(float x, float y, float z, const std::vector<float>& treeline) {
    const float length = std::sqrt(x * x + y * y + z * z);
    const float dx = x / length, dy = y / length, dz = z / length;
    const float elevation = std::asin(dy);
    float azimuth = std::atan2(dx, -dz);
    if (azimuth < 0) azimuth += 2 * pi;

    // Sky: hazy pale blue at the horizon to deep blue overhead, warmer toward the sun, which
    // stands where the terrain's light comes from (-500, 1000, 500).
    const float height = std::pow(std::max(0.0f, elevation) / (pi / 2), 0.45f);
    Colour c = mix(Colour{0.80f, 0.86f, 0.92f}, Colour{0.30f, 0.50f, 0.82f}, height);
    const float sx = -0.408f, sy = 0.816f, sz = 0.408f;
    const float toSun = std::max(0.0f, dx * sx + dy * sy + dz * sz);
    c = c + Colour{0.45f, 0.38f, 0.22f} * (0.25f * std::pow(toSun, 8.0f) + 0.6f * std::pow(toSun, 200.0f));

    // Clouds on a flat layer overhead, thinning out toward the horizon.
    if (dy > 0.01f) {
        const float px = dx / dy * 0.9f, pz = dz / dy * 0.9f;
        const float density = fractalNoise(px + 40, pz + 40, 101, 5, 0, 0);
        const float cover = smoothStep(0.05f, 0.45f, density) * smoothStep(0.03f, 0.22f, dy);
        const float shade = 0.5f + 0.5f * fractalNoise(px * 2 + 7, pz * 2 + 7, 103, 3, 0, 0);
        const Colour cloud = mix(Colour{0.72f, 0.74f, 0.80f}, Colour{1, 0.99f, 0.96f}, shade);
        c = mix(c, cloud, 0.9f * cover);
    }

    // Far hills in haze, then the near forest in front of them.
    const float hills = 3.6f * degree + 2.4f * degree * ringNoise(azimuth, 1.5f, 57, 4);
    if (elevation < hills) {
        const float haze = smoothStep(-2 * degree, hills, elevation);
        c = mix(Colour{0.30f, 0.40f, 0.38f}, Colour{0.55f, 0.64f, 0.68f}, haze);
    }
    const float forest = treelineAt(treeline, azimuth);
    if (elevation < forest) {
        const float shade = 0.5f + 0.5f * fractalNoise(azimuth * 90, elevation * 90, 61, 3, 0, 0);
        const float depth = smoothStep(forest - 4 * degree, forest, elevation);
        Colour trees = mix(Colour{0.05f, 0.11f, 0.06f}, Colour{0.12f, 0.22f, 0.11f}, shade);
        trees = mix(trees, Colour{0.25f, 0.34f, 0.28f}, 0.35f * depth);  // sunlit, hazy tops
        // Soften the silhouette's edge over a fraction of a pixel's worth of elevation.
        c = mix(c, trees, smoothStep(forest, forest - 0.12f * degree, elevation));
    }
    return c;
}

enum class Wall { right, back, left, front };

Picture makeWall(Wall wall) {
    const std::vector<float> treeline = forestTreeline();
    Picture picture(wallWidth, wallHeight);
    for (int py = 0; py < wallHeight; ++py) {
        for (int px = 0; px < wallWidth; ++px) {
            const float s = (px + 0.5f) / wallWidth, t = (py + 0.5f) / wallHeight;
            const float y = 80 - 150 * t;
            const float across = -200 + 400 * s;
            float x = 0, z = 0;
            switch (wall) {
                case Wall::right: x = across;  z = -200;   break;
                case Wall::back:  x = 200;     z = across; break;
                case Wall::left:  x = -across; z = 200;    break;
                case Wall::front: x = -200;    z = -across; break;
            }
            picture.at(px, py) = skyColour(x, y, z, treeline);
        }
    }
    return picture;
}

}  // namespace

Picture makeRightWall() { return makeWall(Wall::right); }
Picture makeBackWall() { return makeWall(Wall::back); }
Picture makeLeftWall() { return makeWall(Wall::left); }
Picture makeFrontWall() { return makeWall(Wall::front); }

Picture makeSkyTop() {
    const std::vector<float> treeline = forestTreeline();
    Picture picture(topSide, topSide);
    for (int py = 0; py < topSide; ++py) {
        for (int px = 0; px < topSide; ++px) {
            const float s = (px + 0.5f) / topSide, t = (py + 0.5f) / topSide;
            picture.at(px, py) = skyColour(200 - 400 * t, 80, 200 - 400 * s, treeline);
        }
    }
    return picture;
}
