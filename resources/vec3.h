#pragma once
// The one vector type of the show: three single-precision floats.

struct Vec3 {
    float x, y, z;
};

// out = a - b, component by component.
inline void vecSub(Vec3& out, const Vec3& a, const Vec3& b) {
    out = {a.x - b.x, a.y - b.y, a.z - b.z};
}

// out = a x b.
inline void vecCross(Vec3& out, const Vec3& a, const Vec3& b) {
    out = {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
