#pragma once
// The orbit part's backdrop: the picture of slot 1 laid twice over the whole screen, the second
// layer added onto the first, each drifting and turning through the texture matrix.
#include <cstdint>

constexpr int backgroundTextureSlot = 1;

// Sets the 2D view and covers the screen. Layer 1 shows the picture 2.5 x 1.875 times, drifting
// 0.0002 (s) and 0.0001 (t) texture units per ms and turning 0.001 degrees per ms; layer 2
// shows it 1.5 x 0.8 times with the drift rates swapped, turning the other way at 0.002.
// Leaves the texture matrix selected (identity), texturing and blending off and the texture
// environment at GL_MODULATE.
void drawBackgroundLayers(uint32_t elapsedMs);
