#pragma once
// The drawing states every part shares. All speak in the coordinates of a 640 x 480 drawing
// area; the viewport maps them onto the host's picture, whatever its size.

// The show's starting state: the viewport on the host's whole picture, identity matrices, black clear colour, depth 1.
// Leaves the texture matrix selected.
void initViewState();

// Screen space: x 0..640 left to right, y 0..480 top to bottom, z = 0. Leaves the identity
// model-view selected.
void setView2D();

// 60-degree perspective, aspect 4:3, near 1.5, far 2000; the eye at the origin looking down -z.
// Leaves the identity model-view selected.
void setView3D();

// Darkens the whole frame to (1 - alpha) of itself; alpha 1 or more gives black. Expects the
// 2D view and texturing, lighting, depth test and culling off, as every part leaves them.
void drawFade(float alpha);
