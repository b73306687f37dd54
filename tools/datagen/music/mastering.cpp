/*
 * Mastering steps that rewrite a StereoPcm in place over the whole buffer: a raised-cosine fade, a
 * decibel gain, a look-ahead peak limiter, a high-pass, a mono low end and per-section equalising.
 * Each one turns seconds, milliseconds or hertz into samples with pcm.sampleRate, and the
 * filtering steps pass their Biquad designs to runFilter one channel at a time.
 */
#include "tools/datagen/music/mastering.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "tools/datagen/music/biquad.h"

void fadeOut(StereoPcm& pcm, double fromSeconds, double toSeconds) {
    const int64_t from = std::llround(fromSeconds * pcm.sampleRate);
    const int64_t to = std::llround(toSeconds * pcm.sampleRate);
    const int64_t frames = static_cast<int64_t>(pcm.left.size());
    for (int64_t i = std::max<int64_t>(from, 0); i < frames; ++i) {
        // x runs from 0 at from to 1 at to and stays 1 afterwards, so the gain falls from 1 to 0
        // and every later frame is silenced; when to is not after from, x is always 1 and nothing
        // is divided.
        const double x = i >= to ? 1.0 : double(i - from) / double(to - from);
        const float gain = static_cast<float>(0.5 + 0.5 * std::cos(M_PI * x));
        pcm.left[i] *= gain;
        pcm.right[i] *= gain;
    }
}

void applyGain(StereoPcm& pcm, double db) {
    // For example, -6 dB gives a factor of about 0.501.
    const float gain = static_cast<float>(std::pow(10.0, db / 20.0));
    for (float& s : pcm.left) s *= gain;
    for (float& s : pcm.right) s *= gain;
}

void limitPeaks(StereoPcm& pcm, double ceilingDb, double attackMs, double releaseMs,
                std::vector<float>& applied) {
    const int64_t n = static_cast<int64_t>(pcm.left.size());
    const double ceiling = std::pow(10.0, ceilingDb / 20.0);
    // At 44100 Hz, 1.5 ms rounds to 66 samples; the attack never falls below one sample.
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
    // At 44100 Hz and 120 ms this is about 0.00019 per sample, a time constant of 5292 samples.
    const double recovery = 1.0 - std::exp(-1000.0 / (releaseMs * pcm.sampleRate));
    double gain = 1.0;
    applied.resize(n);
    for (int64_t i = 0; i < n; ++i) {
        const int64_t a = std::max<int64_t>(0, i - half);
        const int64_t b = std::min(n, i + half + 1);
        const double smooth = (prefix[b] - prefix[a]) / double(b - a);
        // The gain drops at once to what the smoothed hold demands, but it climbs back only at the
        // release rate.
        gain = std::min(smooth, gain + (1.0 - gain) * recovery);
        applied[i] = static_cast<float>(gain);
        pcm.left[i] = static_cast<float>(pcm.left[i] * gain);
        pcm.right[i] = static_cast<float>(pcm.right[i] * gain);
    }
}

void highPass(StereoPcm& pcm, double frequencyHz) {
    const Biquad filter = designFilter(highPassFilter, frequencyHz, 0, M_SQRT1_2, pcm.sampleRate);
    runFilter(filter, pcm.left);
    runFilter(filter, pcm.right);
}

void monoBelow(StereoPcm& pcm, double frequencyHz) {
    const size_t n = pcm.left.size();
    std::vector<float> side(n);
    for (size_t i = 0; i < n; ++i) side[i] = 0.5f * (pcm.left[i] - pcm.right[i]);
    const Biquad filter = designFilter(highPassFilter, frequencyHz, 0, M_SQRT1_2, pcm.sampleRate);
    // Two passes of one second-order Butterworth give the fourth-order slope; mid + side and mid -
    // side then rebuild the channels with the low side removed.
    runFilter(filter, side);
    runFilter(filter, side);
    for (size_t i = 0; i < n; ++i) {
        const float mid = 0.5f * (pcm.left[i] + pcm.right[i]);
        pcm.left[i] = mid + side[i];
        pcm.right[i] = mid - side[i];
    }
}

void equalizeSections(StereoPcm& pcm, const Score& score, double crossfadeSeconds) {
    const int64_t n = static_cast<int64_t>(pcm.left.size());
    const int64_t half = std::llround(crossfadeSeconds * pcm.sampleRate / 2);
    const int sectionCount = static_cast<int>(score.sections.size());
    // Each section filters a copy of the whole dry signal, so its filters have settled before its
    // own stretch begins, and out gathers each section's weighted difference from the dry signal.
    StereoPcm out = pcm;
    for (int s = 0; s < sectionCount; ++s) {
        StereoPcm section = pcm;
        int bands = 0;
        for (const SectionBand& band : score.tone) {
            if (band.section != s) continue;
            const Biquad filter = designFilter(band.kind, band.frequencyHz, band.gainDb, band.q,
                                               pcm.sampleRate);
            runFilter(filter, section.left);
            runFilter(filter, section.right);
            ++bands;
        }
        if (bands == 0) continue;
        // The section's own sound weighs 1 inside it and fades over the crossfade at each end.
        const int64_t from = std::llround(score.sections[s].startSeconds * pcm.sampleRate);
        const int64_t to = s + 1 < sectionCount
                               ? std::llround(score.sections[s + 1].startSeconds * pcm.sampleRate)
                               : n;
        const auto ramp = [half](int64_t distance) {
            if (distance >= half) return 1.0;
            if (distance <= -half) return 0.0;
            // The weight is 0.5 on the boundary, and ramp(d) + ramp(-d) is 1, so one section's
            // fade-out and the next one's fade-in sum to one; a half of 0 makes a hard switch.
            return 0.5 - 0.5 * std::cos(M_PI * double(distance + half) / double(2 * half));
        };
        for (int64_t i = std::max<int64_t>(0, from - half); i < std::min(n, to + half); ++i) {
            const double inFrom = s == 0 ? 1.0 : ramp(i - from);
            const double inTo = s + 1 == sectionCount ? 1.0 : ramp(to - i);
            const float weight = static_cast<float>(std::min(inFrom, inTo));
            out.left[i] += weight * (section.left[i] - pcm.left[i]);
            out.right[i] += weight * (section.right[i] - pcm.right[i]);
        }
    }
    pcm = out;
}
