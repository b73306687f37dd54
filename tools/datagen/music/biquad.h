#pragma once
// Second-order filters for mastering, designed as in R. Bristow-Johnson's audio EQ cookbook and
// run in double precision, forwards only, so that the same samples give the same result
// everywhere.
#include <vector>

struct Biquad {
    double b0, b1, b2, a1, a2;  // normalised so that a0 = 1
};

enum FilterKind { highPassFilter, lowShelfFilter, peakingFilter, highShelfFilter };

// A filter at frequencyHz for the given sample rate: the high-pass is a Butterworth (q
// 1/sqrt(2) flattest) and ignores gainDb; the shelves have a slope of 1; the peak is q wide.
Biquad designFilter(FilterKind kind, double frequencyHz, double gainDb, double q, int sampleRate);

// Runs the filter over the samples in place, from rest.
void runFilter(const Biquad& filter, std::vector<float>& samples);
