#pragma once
// Which parts of the flythrough's world the camera cannot see, so that their triangles are
// never sent: llvmpipe would transform, clip and drop them one by one. The test is
// conservative: a box counts as unseen only when all of it lies beyond one of the view's six
// planes by a margin, so nothing that could reach a pixel is ever left out.
#include "resources/vec3.h"

// An axis-aligned box in world units.
struct WorldBox {
    Vec3 min;
    Vec3 max;
};

// The six planes of setView3D's frustum in world space; a point p is on the seen side of
// plane i when a x + b y + c z + d >= 0 with (a, b, c, d) = plane[i].
struct ViewPlanes {
    float plane[6][4];
};

// The planes for an eye at position turned as FlyCamera's headingDeg turns the view.
ViewPlanes viewPlanesOf(float headingDeg, const Vec3& position);

// 1 when the box lies wholly outside the view, 0 when any of it may be seen.
int boxOutsideView(const ViewPlanes& view, const WorldBox& box);
