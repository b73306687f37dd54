// How a caption fades and slides over its 4000 ms.
#include <gtest/gtest.h>

#include "parts/orbit/orbit_captions.h"

namespace {

struct Envelope {
    uint32_t d;
    float alpha;
    float slide;
};

TEST(OrbitCaptionTest, FadesAndSlidesInRestsAndMovesOn) {
    const Envelope cases[] = {
        {         0, 0,      -40},
        {       500, 0.5f,   -20},
        {       999, 0.999f,  -0.04f},
        {      1000, 1,        0},
        {      2000, 1,        0},
        {      3000, 1,        0},
        {      3001, 0.999f,   0.04f},
        {      3500, 0.5f,    20},
        {      3999, 0.001f,  39.96f},
        {      4000, 0,       40},
        {      4001, 0,        0},
        {0xFFFFFFFF, 0,        0},  // a start still in the future, as unsigned
    };
    for (const Envelope& c : cases) {
        EXPECT_NEAR(orbitCaptionAlpha(c.d), c.alpha, 1e-5) << "alpha at d = " << c.d;
        EXPECT_NEAR(orbitCaptionSlide(c.d), c.slide, 1e-4) << "slide at d = " << c.d;
    }
}

}  // namespace
