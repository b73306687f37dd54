#pragma once
// The terrain flythrough, third row of the part table (35000 ms): a lit landscape inside a
// skybox, placed models, a translucent water plane at y = 17.9, a camera gliding along its
// path, and four captions.
#include <cstdint>

// Builds the terrain, loads slots 1 to 6 and 8 to 10 and the four models, places the objects
// and enables the terrain's client arrays until the teardown. A file that cannot be loaded
// ends the process with status 1 before any later load.
void flythroughInit();

// elapsedMs: milliseconds since the part started. Returns with the 2D view current and
// culling, depth test, blending and texturing off.
void flythroughDraw(uint32_t elapsedMs);

// Deletes slots 1 to 10, frees the models, disables the client arrays.
void flythroughTeardown();
