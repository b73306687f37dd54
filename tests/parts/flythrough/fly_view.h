#pragma once
// Where a pixel of the flythrough's 3D view looks, and what of the sky box it meets there,
// worked out independently of the drawing from the shared 60-degree, 4:3 perspective and the
// camera's heading: heading h turns the view about +y so that it faces (-sin h, 0, -cos h).
#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>

#include "support/frame.h"
#include "support/ramp_picture.h"

struct Direction {
    double x, y, z;
};

// The world direction from the eye through the centre of pixel (px, py), y down; px and py
// may be fractional to reach points between pixel centres.
inline Direction pixelRay(double px, double py, double headingDeg) {
    const double tanHalf = std::tan(std::numbers::pi / 6);
    const double ex = (px + 0.5 - 320) / 320 * (4.0 / 3.0) * tanHalf;
    const double ey = (240 - (py + 0.5)) / 240 * tanHalf;
    const double h = headingDeg * std::numbers::pi / 180;
    return {ex * std::cos(h) - std::sin(h), ey, -ex * std::sin(h) - std::cos(h)};
}

// A point of a texture: the slot it is loaded in and its coordinates.
struct SlotTexel {
    int slot;
    double s, t;
    bool repeats;  // the slot's texture repeats rather than holding its edges
};

// The face of the sky box that direction d from the eye meets, and where on its picture. Seen
// from inside, every wall's picture stands upright and unmirrored, its top row on the ceiling
// (y = 80) and its bottom row on the floor (y = -70); the walls ahead at heading 0, behind,
// left and right are slots 1 to 4. The ceiling (slot 6) shows its picture once, s growing
// toward -z and t toward -x; the floor (slot 5) ten times each way, s along +x and t along +z.
inline SlotTexel skyAt(const Direction& d) {
    const double toX = d.x != 0 ? 200 / std::abs(d.x) : HUGE_VAL;
    const double toZ = d.z != 0 ? 200 / std::abs(d.z) : HUGE_VAL;
    const double toY = d.y > 0 ? 80 / d.y : d.y < 0 ? 70 / -d.y : HUGE_VAL;
    const double k = std::min({toX, toY, toZ});
    const double x = k * d.x, y = k * d.y, z = k * d.z;
    const double t = (80 - y) / 150;
    if (k == toY) {
        return d.y > 0 ? SlotTexel{6, (200 - z) / 400, (200 - x) / 400, false}
                       : SlotTexel{5, (x + 200) / 40, (z + 200) / 40, true};
    }
    if (k == toX) {
        return d.x < 0 ? SlotTexel{3, (200 - z) / 400, t, false}
                       : SlotTexel{4, (z + 200) / 400, t, false};
    }
    return d.z < 0 ? SlotTexel{1, (x + 200) / 400, t, false}
                   : SlotTexel{2, (200 - x) / 400, t, false};
}

// The sky box face a pixel shows, or nothing when a face's border passes within half a pixel
// of its centre, where either face may own it.
inline std::optional<SlotTexel> skyAtPixel(int px, int py, double headingDeg) {
    const SlotTexel centre = skyAt(pixelRay(px, py, headingDeg));
    for (const auto& [dx, dy] : {std::pair{-0.5, 0.0}, {0.5, 0.0}, {0.0, -0.5}, {0.0, 0.5}}) {
        if (skyAt(pixelRay(px + dx, py + dy, headingDeg)).slot != centre.slot) return {};
    }
    return centre;
}

// What a ramp picture of rampSide with blue blue shows at texel, scaled by the vertex grey, or
// nothing where the texel is too near a repeating picture's wrap to tell.
inline std::optional<Pixel> rampPixel(const SlotTexel& texel, int rampSide, int blue,
                                      double grey = 1) {
    const double r = texel.repeats ? rampAt(texel.s, rampSide) : clampedRampAt(texel.s, rampSide);
    const double g = texel.repeats ? rampAt(texel.t, rampSide) : clampedRampAt(texel.t, rampSide);
    if (r < 0 || g < 0) return {};
    return Pixel{static_cast<int>(std::lround(grey * r)), static_cast<int>(std::lround(grey * g)),
                 static_cast<int>(std::lround(grey * blue))};
}

// Tallies a frame's pixels against what they should show, naming the first that does not.
struct PixelTally {
    int checked = 0;
    int wrong = 0;
    std::string firstWrong;

    void check(const Frame& frame, int x, int y, const Pixel& expected, const char* what,
               int tolerance = 3) {
        ++checked;
        const Pixel got = frame.at(x, y);
        if (std::abs(got.r - expected.r) <= tolerance && std::abs(got.g - expected.g) <= tolerance &&
            std::abs(got.b - expected.b) <= tolerance) {
            return;
        }
        if (wrong++ == 0) {
            firstWrong = std::string(what) + " at " + std::to_string(x) + "," + std::to_string(y) +
                         ": got " + describe(got) + ", expected " + describe(expected);
        }
    }

    static std::string describe(const Pixel& p) {
        return "(" + std::to_string(p.r) + ", " + std::to_string(p.g) + ", " +
               std::to_string(p.b) + ")";
    }
};
