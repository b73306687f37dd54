#pragma once
// The orbit-and-ring part, 58000 ms: two drifting layers of one picture; groups of 3, 7 and 9
// lit darts circling the view axis (0 to 29999 ms); then the textured ring backing away and
// spinning (from 30000 ms); eight two-line captions.
#include <cstdint>

// Material records (red, green, blue, spin): 0 to 2 for the darts of the three dart windows,
// 3 for the ring. Each frame writes the spin, in degrees, into the fourth float of the record
// it uses and passes all four as the ambient-and-diffuse colour; the alpha that carries is
// never seen, as nothing is blended while the 3D objects are drawn.
extern float orbitMaterials[4][4];
// The dart group's current orbit radius (units) and phase (radians), rewritten every frame of
// a dart window.
extern float orbitRadius;
extern float orbitPhase;

// Builds the ring and loads the two pictures into slots 1 and 2; a picture that cannot be
// loaded ends the process with status 1 before the part's first frame.
void orbitPartInit();

// One frame at elapsedMs since the part began. Expects blending, texturing, depth test, culling
// and lighting off; leaves them off with the 2D view and GL_SINGLE_COLOR colour control.
void orbitPartDraw(uint32_t elapsedMs);

void orbitPartTeardown();
