#include "tools/datagen/music/mastering.h"

#include <algorithm>
#include <cmath>
#include <deque>

void fadeOut(StereoPcm& pcm, double fromSeconds, double toSeconds) {
    const int64_t from = std::llround(fromSeconds * pcm.sampleRate);
    const int64_t to = std::llround(toSeconds * pcm.sampleRate);
    const int64_t frames = static_cast<int64_t>(pcm.left.size());
    for (int64_t i = std::max<int64_t>(from, 0); i < frames; ++i) {
        const double x = i >= to ? 1.0 : double(i - from) / double(to - from);
        const float gain = static_cast<float>(0.5 + 0.5 * std::cos(M_PI * x));
        pcm.left[i] *= gain;
        pcm.right[i] *= gain;
    }
}

void applyGain(StereoPcm& pcm, double db) {
    const float gain = static_cast<float>(std::pow(10.0, db / 20.0));
    for (float& s : pcm.left) s *= gain;
    for (float& s : pcm.right) s *= gain;
}

void limitPeaks(StereoPcm& pcm, double ceilingDb, double attackMs, double releaseMs) {
    const int64_t n = static_cast<int64_t>(pcm.left.size());
    const double ceiling = std::pow(10.0, ceilingDb / 20.0);
    const int64_t attack = std::max<int64_t>(1, std::llround(attackMs * pcm.sampleRate / 1000));

    // The gain each sample needs on its own.
    std::vector<double> needed(n);
    for (int64_t i = 0; i < n; ++i) {
        const double peak = std::max(std::fabs(pcm.left[i]), std::fabs(pcm.right[i]));
        needed[i] = peak > ceiling ? ceiling / peak : 1.0;
    }
    // The least of it within one attack either side (a sliding-window minimum)...
    std::vector<double> held(n);
    std::deque<int64_t> window;
    for (int64_t i = 0, next = 0; i < n; ++i) {
        for (; next < n && next <= i + attack; ++next) {
            while (!window.empty() && needed[window.back()] >= needed[next]) window.pop_back();
            window.push_back(next);
        }
        while (window.front() < i - attack) window.pop_front();
        held[i] = needed[window.front()];
    }
    // ...averaged over one attack, so the gain ramps instead of stepping. Every value in the
    // average holds a window that covers the sample itself, so the average stays at or below
    // what the sample needs.
    std::vector<double> prefix(n + 1, 0.0);
    for (int64_t i = 0; i < n; ++i) prefix[i + 1] = prefix[i] + held[i];
    const int64_t half = attack / 2;
    const double recovery = 1.0 - std::exp(-1000.0 / (releaseMs * pcm.sampleRate));
    double gain = 1.0;
    for (int64_t i = 0; i < n; ++i) {
        const int64_t a = std::max<int64_t>(0, i - half);
        const int64_t b = std::min(n, i + half + 1);
        const double smooth = (prefix[b] - prefix[a]) / double(b - a);
        gain = std::min(smooth, gain + (1.0 - gain) * recovery);
        pcm.left[i] = static_cast<float>(pcm.left[i] * gain);
        pcm.right[i] = static_cast<float>(pcm.right[i] * gain);
    }
}
