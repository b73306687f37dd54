#pragma once
// Where things land in the orbit part's 3D view, worked out independently of the drawing: the
// turn about (1, 1, 0) that the darts and the ring spin with, and the projection of the shared
// 60-degree, 4:3 perspective onto the 640 x 480 screen.
#include <cmath>
#include <numbers>

struct Point3 {
    double x, y, z;
};

struct ScreenPoint {
    double x, y;  // pixels, y down
};

// v turned by degrees about the unit axis (1, 1, 0) / sqrt 2, counter-clockwise seen from the
// axis' tip (Rodrigues' formula).
inline Point3 spun(const Point3& v, double degrees) {
    const double a = degrees * std::numbers::pi / 180;
    const double c = std::cos(a), s = std::sin(a);
    const double k = 1 / std::sqrt(2.0);
    const double along = k * v.x + k * v.y;                         // axis . v
    const Point3 across = {k * v.z, -k * v.z, k * v.y - k * v.x};  // axis x v
    return {v.x * c + across.x * s + k * along * (1 - c),
            v.y * c + across.y * s + k * along * (1 - c),
            v.z * c + across.z * s};
}

// An eye-space point (in front of the eye, z < 0) on the screen.
inline ScreenPoint project(const Point3& p) {
    const double f = 1 / std::tan(std::numbers::pi / 6);
    return {320 + 320 * (f / (4.0 / 3.0)) * p.x / -p.z, 240 - 240 * f * p.y / -p.z};
}
