#pragma once
// The box of sky and distant forest around the flythrough's eye: x and z from -200 to 200,
// y from -70 (floor) to 80 (ceiling), eye-centred, so it turns with the view but never comes
// nearer. Faces are texture slots 1 to 6.

// Draws the six faces under the caller's depth state. Expects the projection of setView3D and
// a model-view holding only the camera's heading turn, with back faces culled (every face is
// counter-clockwise seen from inside). Leaves texturing off, the environment mode at
// GL_REPLACE and slot 5 bound; slots 1 to 4 and 6 keep clamped edges and slot 5 repeats.
void drawSkybox();
