// The camera's course, heading and advance along the six Bezier segments.
#include <gtest/gtest.h>

#include <cmath>

#include "flythrough_files.h"
#include "parts/flythrough/camera_path.h"

namespace {

// The show's degrees per radian (pi taken as 3.141).
constexpr double showDegreesPerRadian = 180.0 / 3.141;

// At t = 0 a cubic Bezier sits exactly on its first point, so the position is compared exactly.
// The heading only has to land within 0.005 degrees of a small angle just below zero.
TEST(CameraPathTest, FirstSegmentStartsOnItsFirstPointFacingAlmostStraightIn) {
    flyCamera = {};
    evalCameraPath(0, 0.0f);
    EXPECT_EQ(flyCamera.position.x, 160.0f);
    EXPECT_EQ(flyCamera.position.z, 314.5f);
    EXPECT_NEAR(flyCamera.headingDeg, -0.17, 0.005);
}

// At t = 1 each segment sits on its last point. EXPECT_FLOAT_EQ allows a few units of rounding
// from the weighted sum of four points. The ends chain into the next segment's start, so segment 5
// ends where segment 0 begins.
TEST(CameraPathTest, EverySegmentEndsOnItsLastPoint) {
    // Along the east edge, the north edge, the west edge, back to the south edge, then north
    // through the middle and west again.
    const PathPoint ends[cameraPathSegmentCount] = {
        {314.5f, 160.0f}, {160.0f, 0.5f}, {0.5f, 160.0f},
        {160.0f, 314.5f}, {220.0f, 164.5f}, {79.5f, 79.5f}};
    for (int s = 0; s < cameraPathSegmentCount; ++s) {
        // Resetting the camera keeps a position left over from the previous segment from passing
        // the check.
        flyCamera = {};
        evalCameraPath(s, 1.0f);
        EXPECT_FLOAT_EQ(flyCamera.position.x, ends[s].x) << "segment " << s;
        EXPECT_FLOAT_EQ(flyCamera.position.z, ends[s].z) << "segment " << s;
    }
}

struct HeadingCase {
    PathPoint points[4];
    double expected;
    const char* what;
};

// Expectations use the show's degrees, so a quarter turn is pi/2 x 180/3.141, about 90.017. The
// diagonal +x -z case is half of that, about 45.008. The two cases with no x travel check that the
// heading stays finite and still comes out a quarter turn, signed by the z direction.
TEST(CameraPathTest, HeadingLooksAtRightAnglesToTheTravel) {
    const double quarter = 1.5707963267948966 * showDegreesPerRadian;
    const HeadingCase cases[] = {
        {{{0, 0}, {10, 0}, {20, 0}, {30, 0}}, 0.0, "along +x"},
        {{{30, 0}, {20, 0}, {10, 0}, {0, 0}}, 180.0, "along -x"},
        {{{0, 0}, {10, -10}, {20, -20}, {30, -30}}, quarter / 2, "along +x -z"},
        {{{0, 300}, {0, 200}, {0, 100}, {0, 0}}, quarter, "along -z, dx exactly 0"},
        {{{0, 0}, {0, 100}, {0, 200}, {0, 300}}, -quarter, "along +z, dx exactly 0"},
    };
    for (const HeadingCase& c : cases) {
        // The control points are evenly spaced on a line, so the curve's direction at t = 0.5 is
        // the line's own.
        evalCameraCurve(c.points, 0.5f);
        EXPECT_TRUE(std::isfinite(flyCamera.headingDeg)) << c.what;
        EXPECT_NEAR(flyCamera.headingDeg, c.expected, 1e-3) << c.what;
    }
    // This would fail if the constant used the exact pi, since a quarter turn would then be
    // exactly 90.
    EXPECT_GT(quarter, 90.01) << "a quarter turn comes out just over 90";
}

TEST(CameraPathTest, TheViewFacesAcrossTheTravelWithTheTravelToTheRight) {
    // Travel along -z: the camera faces (-sin h, 0, -cos h), which must be -x.
    const PathPoint south[4] = {{0, 300}, {0, 200}, {0, 100}, {0, 0}};
    evalCameraCurve(south, 0.5f);
    // The heading of about 90.017 degrees turns into radians with the true pi, as glRotatef takes
    // degrees. That leaves -cos h at about 0.0003, hence the 1e-3 tolerance, while -sin h is
    // within 1e-7 of -1.
    const double h = flyCamera.headingDeg * 3.141592653589793 / 180.0;  // as glRotatef reads it
    EXPECT_NEAR(-std::sin(h), -1.0, 1e-6);
    EXPECT_NEAR(-std::cos(h), 0.0, 1e-3);
}

struct AdvanceCase {
    int segment;
    float t;
    uint32_t lastMs, nowMs;
    int expectedSegment;
    float expectedT;
    const char* what;
};

// t grows by 0.00017 per elapsed millisecond. Taking the carry case, 0.99 + 118 x 0.00017 =
// 1.01006 becomes segment 3 at 0.01006. A 10000 ms gap gives 2.2, which carries only once and
// leaves t = 1.2 in segment 2. Across the clock's wrap, 200 - 4294967000 in unsigned arithmetic is
// 496 ms.
TEST(CameraPathTest, AdvanceCarriesIntoTheNextSegment) {
    const AdvanceCase cases[] = {
        {2, 0.25f, 1000, 2000, 2, 0.25f + 1000 * 0.00017f, "within a segment"},
        {2, 0.99f, 5000, 5118, 3, 0.99f + 118 * 0.00017f - 1, "0.99 to 1.01"},
        {5, 0.99f, 5000, 5118, 0, 0.0f, "out of the last segment: restart at 0"},
        {1, 0.5f, 0, 10000, 2, 0.5f + 10000 * 0.00017f - 1, "a long gap: one carry only"},
        {0, 0.0f, 4294967000u, 200, 0, 496 * 0.00017f, "across the clock's wrap"},
    };
    for (const AdvanceCase& c : cases) {
        flyCamera = {};
        flyCamera.segment = c.segment;
        flyCamera.t = c.t;
        flyCamera.lastMs = c.lastMs;
        advanceCamera(c.nowMs);
        EXPECT_EQ(flyCamera.segment, c.expectedSegment) << c.what;
        EXPECT_NEAR(flyCamera.t, c.expectedT, 1e-5) << c.what;
        EXPECT_EQ(flyCamera.lastMs, c.nowMs) << c.what;
    }
    // With lastMs reset to 0, 118 ms elapse as in the case above. Here t must be exactly 0 after
    // leaving the last segment.
    flyCamera = {};
    flyCamera.segment = 5;
    flyCamera.t = 0.99f;
    advanceCamera(118);
    EXPECT_EQ(flyCamera.t, 0.0f) << "the remainder is dropped on the wrap";
}

TEST(CameraPathTest, TheCameraFloatsTenAboveTheGround) {
    // Ground rising one unit for every five along x (height byte 2 x column): y = x / 5.
    ScratchDir dir;
    dir.write("data/rohan.raw",
              heightmapFile([](int, int col) { return static_cast<unsigned char>(2 * col); }));
    // Heights are half their byte, so byte 2 x col puts the ground at col. With 5 units per
    // column, the ground height is x / 5 and the camera is expected 10 higher.
    ASSERT_EQ(buildTerrain("data/rohan.raw"), 1);
    struct Case {
        float x, z, y;
    };
    // 37.5 lies between columns 7 and 8, so the ground is interpolated to 7.5. The last two points
    // lie outside the square and get ground 0, so y = 10.
    for (const Case c : {Case{100, 50, 30}, {37.5f, 200, 17.5f}, {312.5f, 2.5f, 72.5f},
                         {-5, 100, 10}, {100, 320, 10}}) {
        flyCamera = {};
        flyCamera.position = {c.x, 0, c.z};
        updateCameraHeight();
        EXPECT_NEAR(flyCamera.position.y, c.y, 1e-4) << c.x << "," << c.z;
    }
}

}  // namespace
