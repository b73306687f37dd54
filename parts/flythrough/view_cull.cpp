#include "parts/flythrough/view_cull.h"

#include <cmath>

namespace {

// setView3D's frustum: 60 degrees vertically, aspect 4:3, near 1.5, far 2000.
constexpr double tanHalfFovY = 0.57735026918962576;  // tan 30 degrees
constexpr double aspect = 4.0 / 3.0;
constexpr float nearZ = 1.5f;
constexpr float farZ = 2000.0f;

// Generous beside the float rounding of the transform and the clipper, so that a box
// grazing a plane always counts as seen.
constexpr float margin = 1.0f;

}  // namespace

ViewPlanes viewPlanesOf(float headingDeg, const Vec3& position) {
    const float kx = static_cast<float>(aspect * tanHalfFovY);
    const float ky = static_cast<float>(tanHalfFovY);
    // In eye space (looking down -z): left, right, bottom, top, near, far.
    const float eyePlanes[6][4] = {
        { 1.0f,  0.0f, -kx,    0.0f},
        {-1.0f,  0.0f, -kx,    0.0f},
        { 0.0f,  1.0f, -ky,    0.0f},
        { 0.0f, -1.0f, -ky,    0.0f},
        { 0.0f,  0.0f, -1.0f, -nearZ},
        { 0.0f,  0.0f,  1.0f,  farZ},
    };
    // The view turns the world by -headingDeg about +y: eye x = c x - s z, eye z = s x + c z,
    // after moving the eye to the origin.
    const double radians = headingDeg * 3.14159265358979323846 / 180.0;
    const float c = static_cast<float>(std::cos(radians));
    const float s = static_cast<float>(std::sin(radians));
    ViewPlanes view;
    for (int i = 0; i < 6; ++i) {
        const float* e = eyePlanes[i];
        float* w = view.plane[i];
        w[0] = c * e[0] + s * e[2];
        w[1] = e[1];
        w[2] = -s * e[0] + c * e[2];
        w[3] = e[3] - (w[0] * position.x + w[1] * position.y + w[2] * position.z);
    }
    return view;
}

int boxOutsideView(const ViewPlanes& view, const WorldBox& box) {
    for (const float* p : view.plane) {
        // The corner furthest to the seen side of this plane.
        const float x = p[0] >= 0.0f ? box.max.x : box.min.x;
        const float y = p[1] >= 0.0f ? box.max.y : box.min.y;
        const float z = p[2] >= 0.0f ? box.max.z : box.min.z;
        if (p[0] * x + p[1] * y + p[2] * z + p[3] < -margin) return 1;
    }
    return 0;
}
