#pragma once
// The ring: a torus whose tube has an upright elliptical cross-section, generated once into
// fixed arrays and drawn as one triangle strip.
//
// Object space: centred on the origin, lying around the y axis. The tube's centre line is a
// circle of radius 50 in the x-z plane; the tube reaches 6 units in and out from it and 11.4 up
// and down. Grid point (i, j) is array index i x ringColumns + j: row i (0..15) walks around the
// tube (row 0 the outer equator, 4 the top, 8 the inner equator, 12 the bottom), column j
// (0..47) around the ring's axis from +x towards +z. Both directions close through wrapped
// indices; there are no seam copies in the arrays.
#include "resources/vec3.h"

constexpr int ringRows = 16;
constexpr int ringColumns = 48;
constexpr int ringPointCount = ringRows * ringColumns;

// The texture slot drawRing samples; the orbit part loads it.
constexpr int ringTextureSlot = 2;

extern Vec3 ringPositions[ringPointCount];
// Smoothed, deliberately not renormalised: about 0.92 to 0.99 long, so the ring is lit a little
// darker where the tube bends most.
extern Vec3 ringNormals[ringPointCount];
// s runs 0..47/12 around the ring (four repeats), t runs -0.5..0.4375 around the tube.
extern float ringTexS[ringPointCount];
extern float ringTexT[ringPointCount];

// Fills the four arrays; building again gives the same values.
void buildRingMesh();

// Draws the ring under the caller's matrices, material, lighting and texture environment, with
// the texture of ringTextureSlot. Leaves texturing off, that texture bound, and the current
// normal and texture coordinate at those of grid point (0, 0) as last sent, (4.0, 0.5).
// Outside faces are counter-clockwise. Not before the first buildRingMesh.
void drawRing();
