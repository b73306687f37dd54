// The ring's surface: pale brushed gold (the ring's gold material multiplies it, so a pale
// texture keeps the lit ring gold rather than brown) with an engraved band and inscription
// along the middle row, which the ring wraps onto its outer equator. It repeats four times
// around the ring and once around the tube, so it tiles both ways.
//
// On the outer face the picture's right runs to the viewer's left and its downward rows run
// up the tube, so the inscription is set turned by 180 degrees to read upright from outside.
#include <algorithm>
#include <cmath>

#include "tools/datagen/typeface.h"
#include "tools/datagen/noise.h"
#include "tools/datagen/picture_makers.h"

namespace {

constexpr int ringWidth = 256;
constexpr int ringHeight = 128;
constexpr int bandHalfHeight = 15;  // pixels either side of the middle row

// Engraving depth 0 to 1: two grooves bounding the band, and the turned inscription.
Mask engraving(const Mask& text) {
    Mask depth(ringWidth, ringHeight);
    const int middle = ringHeight / 2;
    for (int x = 0; x < ringWidth; ++x) {
        for (const int edge : {middle - bandHalfHeight, middle + bandHalfHeight}) {
            depth.at(x, edge) = 1;
            depth.at(x, edge - 1) = 0.5f;
        }
    }
    const int x0 = (ringWidth - text.width) / 2;
    const int y0 = middle - text.height / 2;
    for (int y = 0; y < text.height; ++y) {
        for (int x = 0; x < text.width; ++x) {
            float& d = depth.at(x0 + x, y0 + y);
            d = std::max(d, text.at(text.width - 1 - x, text.height - 1 - y));
        }
    }
    return depth;
}

}  // namespace

Picture makeRingPicture() {
    TypeFace* face = openTypeFace("DejaVuSerif-Italic.ttf", 19);
    if (!face) return Picture(0, 0);
    int baseline = 0;
    const Mask text = renderLine(face, "~ Vellmora ~", baseline);
    closeTypeFace(face);
    if (text.width == 0 || text.width > ringWidth - 16) return Picture(0, 0);
    const Mask depth = engraving(text);

    Picture picture(ringWidth, ringHeight);
    const Colour gold{1.00f, 0.93f, 0.74f};
    const Colour groove{0.42f, 0.33f, 0.20f};
    for (int y = 0; y < ringHeight; ++y) {
        for (int x = 0; x < ringWidth; ++x) {
            const float u = (x + 0.5f) / ringWidth, v = (y + 0.5f) / ringHeight;
            // Brushing: fine streaks along the ring, hardly changing across it.
            const float brushed = tileNoise(u, v, 2, 64, 31, 3);
            const float cloud = tileNoise(u, v, 4, 2, 37, 4);
            Colour c = gold * (0.92f + 0.06f * brushed + 0.04f * cloud);
            // The band between the grooves is polished a touch brighter.
            if (std::abs(y - ringHeight / 2) < bandHalfHeight - 1) c = c * 1.04f;
            // An engraved cut: dark in the cut, a bright lip where its lower wall catches light.
            const float cut = depth.at(x, y);
            const float lip = std::max(0.0f, depth.at(x, y - 1) - cut);
            c = mix(c, groove, 0.85f * cut);
            c = mix(c, Colour{1, 1, 0.95f}, 0.6f * lip);
            picture.at(x, y) = c;
        }
    }
    return picture;
}
