// The tiling surface pictures of the flythrough: the ground, the rocks and the water. The
// renderer samples only their top level with a linear filter however far away they are, so
// they keep their contrast in broad strokes rather than fine, flickering detail.
#include <algorithm>
#include <cmath>

#include "tools/datagen/noise.h"
#include "tools/datagen/picture_makers.h"

namespace {

constexpr int groundSide = 256;
constexpr int rockSide = 128;
constexpr int waterSide = 128;

float smoothStep(float a, float b, float x) {
    const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

}  // namespace

// Ground: the terrain multiplies it by green-to-yellow vertex colours, so it stays near
// neutral: grey-brown earth, patches of faintly green grass and small pale stones.
Picture makeGroundPicture() {
    Picture picture(groundSide, groundSide);
    for (int y = 0; y < groundSide; ++y) {
        for (int x = 0; x < groundSide; ++x) {
            const float u = (x + 0.5f) / groundSide, v = (y + 0.5f) / groundSide;
            const float soil = tileNoise(u, v, 8, 8, 201, 5);
            const float patches = tileNoise(u, v, 3, 3, 203, 4);
            const float blades = tileNoise(u, v, 48, 16, 207, 2);
            Colour earth = mix(Colour{0.56f, 0.50f, 0.44f}, Colour{0.72f, 0.66f, 0.58f}, 0.5f + 0.5f * soil);
            const Colour grass = mix(Colour{0.62f, 0.68f, 0.50f}, Colour{0.80f, 0.84f, 0.66f},
                                     0.5f + 0.5f * blades);
            Colour c = mix(earth, grass, smoothStep(-0.15f, 0.2f, patches));
            // Pebbles: a few irregular cells, shaded darker toward their rims.
            const float wobble = 0.25f * tileNoise(u, v, 32, 32, 213, 2);
            const CellHit stone = nearestFeature(u * 12 + wobble, v * 12 - wobble, 211, 12, 12);
            const float radius = 0.12f + 0.14f * stone.value;
            if (stone.value > 0.6f && stone.distance < radius) {
                const float rim = stone.distance / radius;
                const Colour pebble = Colour{0.70f, 0.68f, 0.64f} * (1.0f - 0.3f * rim * rim);
                c = mix(c, pebble, smoothStep(1.0f, 0.75f, rim));
            }
            picture.at(x, y) = c;
        }
    }
    return picture;
}

// Rock: grey granite with darker cracks and a few yellow-green lichen patches.
Picture makeRockPicture() {
    Picture picture(rockSide, rockSide);
    for (int y = 0; y < rockSide; ++y) {
        for (int x = 0; x < rockSide; ++x) {
            const float u = (x + 0.5f) / rockSide, v = (y + 0.5f) / rockSide;
            const float body = tileNoise(u, v, 4, 4, 301, 5, 0.6f);
            const float grain = cellRandom(x, y, 303);
            const float warp = 0.35f * tileNoise(u, v, 6, 6, 309, 3);
            const CellHit crack = nearestFeature(u * 3 + warp, v * 3 - warp, 307, 3, 3);
            const float lichen = tileNoise(u, v, 5, 5, 311, 4);
            Colour c = Colour{0.55f, 0.54f, 0.52f} * (0.85f + 0.3f * body + 0.08f * (grain - 0.5f));
            c = c * (0.7f + 0.3f * smoothStep(0.0f, 0.05f, crack.secondDistance - crack.distance));
            c = mix(c, Colour{0.58f, 0.60f, 0.34f}, 0.7f * smoothStep(0.25f, 0.45f, lichen));
            picture.at(x, y) = c;
        }
    }
    return picture;
}

// Water: blue-green with soft, lighter ripple lines; drawn at half opacity over the lake bed.
Picture makeWaterPicture() {
    Picture picture(waterSide, waterSide);
    for (int y = 0; y < waterSide; ++y) {
        for (int x = 0; x < waterSide; ++x) {
            const float u = (x + 0.5f) / waterSide, v = (y + 0.5f) / waterSide;
            const float swell = tileNoise(u, v, 2, 2, 401, 3);
            const float warp = 0.5f * tileNoise(u, v, 3, 3, 405, 3);
            const CellHit cell = nearestFeature(u * 5 + warp, v * 5 - warp, 403, 5, 5);
            const float ripple = smoothStep(0.18f, 0.0f, cell.secondDistance - cell.distance);
            Colour c = mix(Colour{0.10f, 0.28f, 0.42f}, Colour{0.18f, 0.42f, 0.55f}, 0.5f + 0.5f * swell);
            c = mix(c, Colour{0.55f, 0.72f, 0.80f}, 0.4f * ripple);
            picture.at(x, y) = c;
        }
    }
    return picture;
}
