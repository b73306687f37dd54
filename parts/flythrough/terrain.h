#pragma once
// The flythrough's landscape: a 64 x 64 heightmap turned into client arrays with baked lighting,
// and the two samplers that stand the camera and the placed objects on it.
//
// World axes: y up; grid vertex (row, col) sits at x = 5 col, z = 5 row, y = 0.5 x its height
// byte, so the terrain covers x and z from 0 to 315. Vertex index i = row * 64 + col.
//
// Heightmap file: 4096 unsigned bytes, 64 rows of 64 heights, row after row, no header.
#include <cstdint>

#include "resources/vec3.h"

constexpr int terrainSide = 64;
constexpr int terrainVertexCount = terrainSide * terrainSide;
constexpr int terrainStripCount = terrainSide - 1;
constexpr int terrainStripLength = 2 * terrainSide;
constexpr float terrainExtent = 315.0f;  // world units along x and along z

// Tightly packed, so that they serve as client arrays in place (stride 0).
extern Vec3 terrainPositions[terrainVertexCount];
extern float terrainTexCoords[terrainVertexCount][2];  // (0.25 col, 0.25 row): repeats every 4 cells
// Height colour times the baked light. Not clamped: components above 1 and below 0 occur.
extern float terrainColours[terrainVertexCount][3];
// Strip s alternates rows s and s + 1, starting with row s; front faces point up (+y).
extern uint32_t terrainStrips[terrainStripCount][terrainStripLength];

// The point toward which the lighting is baked.
extern const Vec3 terrainLightPoint;

// Reads the heightmap and fills the four arrays. 1 on success; 0 when the file is missing or
// shorter than 4096 bytes, or memory runs out, and nothing is then left allocated.
int buildTerrain(const char* path);

// Ground height on the drawn surface at world (x, z); 0 outside [0, 315) in x or z.
float terrainHeightAt(float x, float z);

// Index of the corner vertex with the smallest x and z of the cell holding (x, z), which must
// lie inside [0, 315) in both.
int terrainCornerIndex(float x, float z);

// Mean of red and green of the cell's corner vertex as the colours stand now (no
// interpolation); 0 outside [0, 315) in x or z.
float terrainBrightnessAt(float x, float z);
