#include "tools/datagen/music/biquad.h"

#include <cmath>

Biquad designFilter(FilterKind kind, double frequencyHz, double gainDb, double q, int sampleRate) {
    // Angular frequency per sample: 1000 Hz at 44100 Hz gives about 0.1425 rad.
    const double w = 2.0 * M_PI * frequencyHz / sampleRate;
    const double cosw = std::cos(w);
    // a is the square root of the linear gain: +6 dB gives 10^0.15, about 1.41.
    const double a = std::pow(10.0, gainDb / 40.0);
    double b0 = 1, b1 = 0, b2 = 0, a0 = 1, a1 = 0, a2 = 0;
    if (kind == highPassFilter || kind == peakingFilter) {
        // The high-pass never reads a, so gainDb has no effect on it.
        const double alpha = std::sin(w) / (2.0 * q);
        if (kind == highPassFilter) {
            b0 = (1 + cosw) / 2, b1 = -(1 + cosw), b2 = (1 + cosw) / 2;
            a0 = 1 + alpha, a1 = -2 * cosw, a2 = 1 - alpha;
        } else {
            b0 = 1 + alpha * a, b1 = -2 * cosw, b2 = 1 - alpha * a;
            a0 = 1 + alpha / a, a1 = -2 * cosw, a2 = 1 - alpha / a;
        }
    } else {
        const double alpha = std::sin(w) / 2.0 * std::sqrt(2.0);  // shelf slope 1
        const double root = 2.0 * std::sqrt(a) * alpha;
        // One set of formulas serves both shelves: sign 1 gives the low shelf and -1 the high
        // shelf.
        const double sign = kind == lowShelfFilter ? 1.0 : -1.0;
        b0 = a * ((a + 1) - sign * (a - 1) * cosw + root);
        b1 = sign * 2 * a * ((a - 1) - sign * (a + 1) * cosw);
        b2 = a * ((a + 1) - sign * (a - 1) * cosw - root);
        a0 = (a + 1) + sign * (a - 1) * cosw + root;
        a1 = -sign * 2 * ((a - 1) + sign * (a + 1) * cosw);
        a2 = (a + 1) + sign * (a - 1) * cosw - root;
    }
    // Dividing by a0 removes it, which runFilter relies on by leaving a0 out.
    return {b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0};
}

void runFilter(const Biquad& f, std::vector<float>& samples) {
    // The history starts at zero on every call, so a buffer filtered in two calls differs from one
    // filtered in a single call.
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (float& sample : samples) {
        const double x = sample;
        const double y = f.b0 * x + f.b1 * x1 + f.b2 * x2 - f.a1 * y1 - f.a2 * y2;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        sample = static_cast<float>(y);
    }
}
