// The title lettering: gold serif capitals-and-lowercase with a bevel, a dark outline, a
// bronze extrusion down and to the right, and a cold blue glow, on black. Drawn 1:1 on screen,
// so the face keeps FreeType's own anti-aliased edge. The desktop icons are its initial in the
// same style, drawn at each icon size.
#include <algorithm>
#include <cmath>

#include "tools/datagen/mask_effects.h"
#include "tools/datagen/picture_makers.h"

namespace {

constexpr int logoPointSize = 86;
// The effects' sizes in pixels at the logo's point size; other sizes scale them.
constexpr int extrusionDepthAtLogoSize = 6;  // down and to the right
constexpr int outlineAtLogoSize = 2;
constexpr int glowSpreadAtLogoSize = 3;
constexpr int glowBlurAtLogoSize = 5;
constexpr int bevelBlurAtLogoSize = 2;

// The face's colour from its top (0) to its bottom (1): pale gold to deep bronze.
Colour faceGradient(float v) {
    const Colour top{1.00f, 0.96f, 0.78f};
    const Colour middle{0.98f, 0.74f, 0.26f};
    const Colour bottom{0.62f, 0.30f, 0.07f};
    return v < 0.5f ? mix(top, middle, v * 2) : mix(middle, bottom, (v - 0.5f) * 2);
}

// The lettering of text, centred on a black width x height picture; empty when it does not fit.
Picture makeLettering(const char* text, int width, int height, int pointSize) {
    const auto scaled = [pointSize](int pixels) {
        return std::max(1, static_cast<int>(std::lround(pixels * pointSize /
                                                        static_cast<float>(logoPointSize))));
    };
    const int extrusionDepth = scaled(extrusionDepthAtLogoSize);
    TypeFace* face = openTypeFace("DejaVuSerif-Bold.ttf", pointSize);
    if (!face) return Picture(0, 0);
    int baseline = 0;
    const Mask line = renderLine(face, text, baseline);
    closeTypeFace(face);
    if (line.width == 0 || line.width > width - 40 * pointSize / logoPointSize) {
        return Picture(0, 0);
    }

    // Centre the ink (not the line box) so that the word sits in the middle of the quad.
    int inkTop = line.height, inkBottom = 0;
    for (int y = 0; y < line.height; ++y) {
        for (int x = 0; x < line.width; ++x) {
            if (line.at(x, y) > 0) {
                inkTop = std::min(inkTop, y);
                inkBottom = std::max(inkBottom, y);
            }
        }
    }
    const int originX = (width - line.width - extrusionDepth) / 2;
    const int originY = (height - (inkBottom - inkTop + 1) - extrusionDepth) / 2 - inkTop;
    const Mask letters = placeMask(line, width, height, originX, originY);

    Mask extrusion(width, height);
    for (int k = 1; k <= extrusionDepth; ++k) {
        const Mask shifted = placeMask(letters, width, height, k, k);
        for (size_t i = 0; i < extrusion.alpha.size(); ++i) {
            extrusion.alpha[i] = std::max(extrusion.alpha[i], shifted.alpha[i]);
        }
    }
    const Mask outline = dilateMask(letters, scaled(outlineAtLogoSize));
    const Mask glow =
        blurMask(dilateMask(extrusion, scaled(glowSpreadAtLogoSize)), scaled(glowBlurAtLogoSize));
    const Mask bevel = blurMask(letters, scaled(bevelBlurAtLogoSize));

    const float inkHeight = static_cast<float>(inkBottom - inkTop + 1);
    Picture picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Colour c = Colour{0.10f, 0.32f, 0.75f} * (0.9f * glow.at(x, y));
            const float depth = extrusion.at(x, y);
            c = mix(c, Colour{0.30f, 0.13f, 0.03f}, depth);
            c = mix(c, Colour{0.06f, 0.03f, 0.01f}, outline.at(x, y));

            // Light from the top left: the slope of the blurred letters gives the bevel.
            const float slope = (bevel.at(x - 1, y - 1) - bevel.at(x + 1, y + 1)) * 2.5f;
            const float v = std::clamp((y - originY - inkTop) / inkHeight, 0.0f, 1.0f);
            Colour gold = faceGradient(v);
            gold = slope > 0 ? mix(gold, Colour{1, 1, 0.92f}, std::min(1.0f, slope))
                             : gold * std::max(0.35f, 1 + slope);
            c = mix(c, gold, letters.at(x, y));
            picture.at(x, y) = c;
        }
    }
    return picture;
}

}  // namespace

Picture makeLogoPicture() { return makeLettering("Vellmora", 512, 128, logoPointSize); }

Picture makeIconPicture(int size) {
    return makeLettering("V", size, size, size * 3 / 4);
}
