#pragma once
// The dart: a small stylised aircraft of 17 flat triangles with a colour per vertex and no
// normals, nose towards +z, fin up (+y). Model units: x -60..60 (wing tips), y -0.5..25,
// z -65..60. Counter-clockwise triangles face outwards.

// Draws one dart under the caller's model-view, shifted by (0, 10, 10) first, so the caller's
// rotations turn it about its model point (0, -10, -10). Leaves the model-view as it found it
// and the current colour at (128, 128, 128); sets no normal, material or enable.
void drawDart();
