#pragma once
// The flythrough camera: six cubic Bezier segments through 19 control points on the ground,
// travelled at a constant rate of the curve parameter, 10 units above the ground, looking at
// right angles to its direction of travel (which points to its right).
#include <cstdint>

#include "resources/vec3.h"

// A control point in the ground plane, world units.
struct PathPoint {
    float x, z;
};

constexpr int cameraPathPointCount = 19;
constexpr int cameraPathSegmentCount = 6;  // segment s uses points 3s .. 3s + 3

extern const PathPoint cameraPathPoints[cameraPathPointCount];

struct FlyCamera {
    float headingDeg;  // the view is turned by minus this angle about +y; faces (-sin, 0, -cos)
    Vec3 position;     // x and z from the path, y from the ground under it
    int segment;       // 0..5
    float t;           // curve parameter within the segment, normally 0..1
    uint32_t lastMs;   // part time of the previous advance
};

// Zero at program start and never reset: the part runs once per show.
extern FlyCamera flyCamera;

// Sets position x and z and the heading from segment s (0..5) at curve parameter t.
void evalCameraPath(int s, float t);

// The same from any four control points p[0..3]. The heading comes from the curve at t - 0.1
// and t + 0.1, extended past the curve's ends where needed; a chord with no change in x counts
// as a change of 0.0001.
void evalCameraCurve(const PathPoint* p, float t);

// Moves t on by 0.00017 per millisecond since the previous call and carries into the next
// segment past t = 1; the carry out of the last segment restarts the first at t = 0.
void advanceCamera(uint32_t nowMs);

// Puts the camera 10 units above the ground under it.
void updateCameraHeight();
