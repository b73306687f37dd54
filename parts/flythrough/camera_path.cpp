#include "parts/flythrough/camera_path.h"

#include <cmath>

#include "parts/flythrough/terrain.h"

// Along the terrain's edges first, so that the camera looks in across the landscape.
const PathPoint cameraPathPoints[cameraPathPointCount] = {
    {160.0f, 314.5f},
    {239.5f, 314.5f},
    {314.5f, 239.5f},
    {314.5f, 160.0f},
    {314.5f,  79.5f},
    {239.5f,   0.5f},
    {160.0f,   0.5f},
    { 79.5f,   0.5f},
    {  0.5f,  79.5f},
    {  0.5f, 160.0f},
    {  0.5f, 239.5f},
    { 79.5f, 314.5f},
    {160.0f, 314.5f},
    {220.0f, 314.5f},
    {220.0f, 239.5f},
    {220.0f, 164.5f},
    {220.0f,  79.5f},
    {160.0f,  79.5f},
    { 79.5f,  79.5f},
};

FlyCamera flyCamera;

namespace {

constexpr float advancePerMs = 0.00017f;
constexpr double headingSpan = 0.1;  // curve parameter on either side of t for the heading
constexpr float heightAboveGround = 10.0f;
// Degrees per radian with pi taken as 3.141, not 180 / pi: a quarter turn comes out slightly
// above 90 degrees.
constexpr double degreesPerRadian = 57.306590257879655;

PathPoint bezierAt(const PathPoint* p, float t) {
    const float u = 1.0f - t;
    const float b0 = u * u * u;
    const float b1 = 3.0f * t * u * u;
    const float b2 = 3.0f * t * t * u;
    const float b3 = t * t * t;
    return {b0 * p[0].x + b1 * p[1].x + b2 * p[2].x + b3 * p[3].x,
            b0 * p[0].z + b1 * p[1].z + b2 * p[2].z + b3 * p[3].z};
}

}  // namespace

void evalCameraPath(int s, float t) { evalCameraCurve(&cameraPathPoints[3 * s], t); }

void evalCameraCurve(const PathPoint* p, float t) {
    const PathPoint here = bezierAt(p, t);
    flyCamera.position.x = here.x;
    flyCamera.position.z = here.z;

    const auto ta = static_cast<float>(t + headingSpan);
    const auto tb = static_cast<float>(t - headingSpan);
    const PathPoint ahead = bezierAt(p, ta);
    const PathPoint behind = bezierAt(p, tb);
    float dx = ahead.x - behind.x;
    const float dz = ahead.z - behind.z;
    if (dx == 0.0f) dx = 0.0001f;
    const double slope = -dz / dx;
    float heading = static_cast<float>(std::atan(slope) * degreesPerRadian);
    if (dx < 0.0f) heading += 180.0f;
    flyCamera.headingDeg = heading;
}

void advanceCamera(uint32_t nowMs) {
    const auto dt = static_cast<float>(nowMs - flyCamera.lastMs);
    flyCamera.lastMs = nowMs;
    flyCamera.t = flyCamera.t + dt * advancePerMs;
    if (flyCamera.t > 1.0f) {
        flyCamera.t = flyCamera.t - 1.0f;
        flyCamera.segment = flyCamera.segment + 1;
        // The course is not closed: the wrap drops the carried remainder.
        if (flyCamera.segment == cameraPathSegmentCount) {
            flyCamera.segment = 0;
            flyCamera.t = 0.0f;
        }
    }
}

void updateCameraHeight() {
    flyCamera.position.y =
        terrainHeightAt(flyCamera.position.x, flyCamera.position.z) + heightAboveGround;
}
