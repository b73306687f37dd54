// Which boxes the flythrough's view leaves out: never one it could see.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "parts/flythrough/view_cull.h"

namespace {

// Whether world point p is inside setView3D's frustum for an eye at eye turned by headingDeg,
// worked out in eye space, point by point, as the transform the part sets up does it.
bool pointSeen(float headingDeg, const Vec3& eye, double x, double y, double z) {
    const double a = -headingDeg * 3.14159265358979323846 / 180.0;
    const double dx = x - eye.x, dy = y - eye.y, dz = z - eye.z;
    const double ex = std::cos(a) * dx + std::sin(a) * dz;
    const double ez = -std::sin(a) * dx + std::cos(a) * dz;
    const double depth = -ez;
    const double tanHalf = std::tan(30.0 * 3.14159265358979323846 / 180.0);
    return depth >= 1.5 && depth <= 2000.0 && std::fabs(ex) <= 4.0 / 3.0 * tanHalf * depth &&
           std::fabs(dy) <= tanHalf * depth;
}

struct BoxCase {
    WorldBox box;
    int outside;
    const char* what;
};

TEST(ViewCullTest, BoxesAroundAnEyeLookingDownMinusZ) {
    const ViewPlanes view = viewPlanesOf(0.0f, {0.0f, 0.0f, 0.0f});
    // At 10 ahead the view reaches 7.7 to each side and 5.8 up and down.
    const BoxCase cases[] = {
        {{{-1, -1, -11}, {1, 1, -9}}, 0, "ahead"},
        {{{-1, -1, 9}, {1, 1, 11}}, 1, "behind"},
        {{{-1, -1, -2100}, {1, 1, -2050}}, 1, "past the far plane"},
        {{{-1, -1, -2010}, {1, 1, -1990}}, 0, "across the far plane"},
        {{{-30, -1, -11}, {-20, 1, -9}}, 1, "off to the left"},
        {{{20, -1, -11}, {30, 1, -9}}, 1, "off to the right"},
        {{{-1, 20, -11}, {1, 30, -9}}, 1, "above"},
        {{{-1, -30, -11}, {1, -20, -9}}, 1, "below"},
        {{{-20, -1, -11}, {-5, 1, -9}}, 0, "across the left edge"},
        {{{-1, 5, -11}, {1, 20, -9}}, 0, "across the top edge"},
        {{{-5, -5, -5}, {5, 5, 5}}, 0, "around the eye"},
        {{{-1, -1, 0}, {1, 1, 5}}, 1, "from the eye backwards"},
        {{{-1, -1, -1}, {1, 1, 0}}, 0, "short of the near plane, within the margin"},
        {{{-8.6f, -1, -11}, {-8.2f, 1, -9}}, 0, "beside the left plane by less than the margin"},
        {{{-1000, -1, -20}, {1000, 1, -19}}, 0, "a wall across the whole view"},
    };
    for (const BoxCase& c : cases) EXPECT_EQ(boxOutsideView(view, c.box), c.outside) << c.what;
}

TEST(ViewCullTest, TheHeadingTurnsTheViewAsTheCameraFaces) {
    // Heading h faces (-sin h, 0, -cos h).
    struct Case {
        float heading;
        Vec3 ahead;
    };
    const Vec3 eye = {200, 30, 160};
    for (const Case c : {Case{0, {0, 0, -1}}, {90, {-1, 0, 0}}, {180, {0, 0, 1}}, {270, {1, 0, 0}},
                         {45, {-0.7071f, 0, -0.7071f}}}) {
        const ViewPlanes view = viewPlanesOf(c.heading, eye);
        const auto boxAt = [&](float distance) {
            const Vec3 p = {eye.x + distance * c.ahead.x, eye.y, eye.z + distance * c.ahead.z};
            return WorldBox{{p.x - 1, p.y - 1, p.z - 1}, {p.x + 1, p.y + 1, p.z + 1}};
        };
        EXPECT_EQ(boxOutsideView(view, boxAt(50)), 0) << "ahead at heading " << c.heading;
        EXPECT_EQ(boxOutsideView(view, boxAt(-50)), 1) << "behind at heading " << c.heading;
    }
}

// Boxes of every size and place around eyes at many headings: a box reported outside holds no
// point the view sees, and the test leaves plenty out, so it is not a test that never says so.
TEST(ViewCullTest, NoBoxLeftOutHoldsAPointTheViewSees) {
    uint32_t state = 2024;
    const auto next = [&state](float low, float high) {
        state = state * 1664525u + 1013904223u;
        return low + (high - low) * static_cast<float>(state >> 8) / 16777216.0f;
    };
    int leftOut = 0, kept = 0;
    for (int i = 0; i < 4000; ++i) {
        const float heading = next(-360, 360);
        const Vec3 eye = {next(0, 315), next(0, 140), next(0, 315)};
        const Vec3 low = {eye.x + next(-400, 400), eye.y + next(-200, 200),
                          eye.z + next(-400, 400)};
        const Vec3 size = {next(0, 60), next(0, 60), next(0, 60)};
        const WorldBox box = {low, {low.x + size.x, low.y + size.y, low.z + size.z}};
        if (!boxOutsideView(viewPlanesOf(heading, eye), box)) {
            ++kept;
            continue;
        }
        ++leftOut;
        constexpr int steps = 6;
        for (int a = 0; a <= steps; ++a) {
            for (int b = 0; b <= steps; ++b) {
                for (int c = 0; c <= steps; ++c) {
                    const double x = low.x + size.x * a / steps, y = low.y + size.y * b / steps,
                                 z = low.z + size.z * c / steps;
                    ASSERT_FALSE(pointSeen(heading, eye, x, y, z))
                        << "box " << i << " left out, yet (" << x << ", " << y << ", " << z
                        << ") is seen at heading " << heading;
                }
            }
        }
    }
    EXPECT_GT(leftOut, 1000);
    EXPECT_GT(kept, 400);
}

}  // namespace
