// The group's picture behind the orbit part: a dark violet and teal nebula with a few stars and
// the group's name faintly set in it, tiling both ways. Two copies are added on top of each
// other on screen, so every channel stays dark (mean well under 0.3).
#include <algorithm>
#include <cmath>

#include "tools/datagen/noise.h"
#include "tools/datagen/picture_makers.h"
#include "tools/datagen/typeface.h"

namespace {

constexpr int groupSide = 256;
constexpr float largestChannelMean = 0.26f;

// Adds the name with wrap-around, so that lettering crossing an edge continues on the other.
void stampName(Mask& canvas, const Mask& name, int x0, int y0) {
    for (int y = 0; y < name.height; ++y) {
        for (int x = 0; x < name.width; ++x) {
            float& a = canvas.at((x0 + x) % canvas.width, (y0 + y) % canvas.height);
            a = std::max(a, name.at(x, y));
        }
    }
}

}  // namespace

Picture makeGroupPicture() {
    TypeFace* face = openTypeFace("DejaVuSans-Bold.ttf", 30);
    if (!face) return Picture(0, 0);
    int baseline = 0;
    const Mask name = renderLine(face, "QUILLFEN", baseline);
    closeTypeFace(face);
    if (name.width == 0) return Picture(0, 0);
    Mask lettering(groupSide, groupSide);
    stampName(lettering, name, 20, 40);
    stampName(lettering, name, 20 + groupSide / 2, 40 + groupSide / 2);

    Picture picture(groupSide, groupSide);
    for (int y = 0; y < groupSide; ++y) {
        for (int x = 0; x < groupSide; ++x) {
            const float u = (x + 0.5f) / groupSide, v = (y + 0.5f) / groupSide;
            const float cloud = 0.5f + 0.5f * tileNoise(u, v, 3, 3, 11, 6, 0.55f);
            const float veins = 1 - std::abs(tileNoise(u, v, 4, 4, 23, 5));
            const float dust = std::pow(std::clamp(cloud, 0.0f, 1.0f), 2.2f);
            Colour c = Colour{0.16f, 0.05f, 0.30f} * (0.25f + 1.1f * dust);
            c = c + Colour{0.02f, 0.20f, 0.24f} * std::pow(veins, 6.0f);
            const float star = cellRandom(x, y, 5);
            if (star > 0.9965f) c = c + Colour{0.7f, 0.7f, 0.8f} * ((star - 0.9965f) / 0.0035f);
            c = c + Colour{0.10f, 0.16f, 0.22f} * lettering.at(x, y);
            picture.at(x, y) = c;
        }
    }

    // Keep the brightest channel's mean in bounds whatever the noise made.
    Colour sum{0, 0, 0};
    for (const Colour& c : picture.pixels) sum = sum + c;
    const float mean = std::max({sum.r, sum.g, sum.b}) / picture.pixels.size();
    if (mean > largestChannelMean) {
        for (Colour& c : picture.pixels) c = c * (largestChannelMean / mean);
    }
    return picture;
}
