// How a flythrough caption fades in, holds and fades out, and slides across.
#include <gtest/gtest.h>

#include <cstdint>

#include "parts/flythrough/fly_captions.h"

// Alpha rises linearly over the first 1000 ms after start (500 ms gives 0.5) and holds at 1 until
// start + 4000. It then falls over the next 1000 ms (4999 ms gives 0.001). The later starts show
// the envelope only depends on now - start.
TEST(FlyCaptionEnvelopeTest, AlphaRisesHoldsAndFalls) {
    struct Case {
        uint32_t start, now;
        float alpha;
    };
    const Case cases[] = {{2000, 2001, 0.001f}, {2000, 2500, 0.5f}, {2000, 3000, 1.0f},
                          {2000, 6000, 1.0f},   {2000, 6500, 0.5f}, {2000, 6999, 0.001f},
                          {9000, 9001, 0.001f}, {23000, 27999, 0.001f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(flyCaptionAlpha(c.start, c.now), c.alpha, 1e-6) << c.start << " " << c.now;
    }
}

// The slide moves 0.04 per millisecond from -40 to 0 over the first 1000 ms, then holds. It moves
// out again from 4000 to reach 40 at 5000, and past 5000 it is back at 0.
TEST(FlyCaptionEnvelopeTest, SlideEntersFromMinusFortyAndLeavesToPlusForty) {
    struct Case {
        uint32_t d;
        float slide;
    };
    const Case cases[] = {{1, -(40 - 0.04f)}, {500, -20}, {999, -0.04f}, {1000, 0},
                          {4000, 0},          {4500, 20}, {4999, 40 - 0.04f}, {5000, 40},
                          {5001, 0},          {90000, 0}};
    for (const Case& c : cases) {
        EXPECT_NEAR(flyCaptionSlide(c.d), c.slide, 1e-4) << "d = " << c.d;
    }
}
