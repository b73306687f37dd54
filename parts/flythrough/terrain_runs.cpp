/*
 * Finds, for one strip, which part of its 63 cells the view may show. The cells are split into
 * blocks of terrainRunCells. Each block's box is built from the current vertex positions of both
 * rows and tested against the view planes. The run covers everything from the first seen block to
 * the last seen block, including any unseen blocks between them.
 */
#include "parts/flythrough/terrain_runs.h"

#include "parts/flythrough/terrain.h"

namespace {

constexpr int cellsPerStrip = terrainSide - 1;
// Rounds up: (63 + 7) / 8 = 8 blocks.
constexpr int blockCount = (cellsPerStrip + terrainRunCells - 1) / terrainRunCells;

// The box around the cells firstCell .. lastCell - 1 of strip s, both its rows included.
WorldBox blockBox(int s, int firstCell, int lastCell) {
    // The box is seeded from a real vertex of the block rather than from extreme values, so min
    // and max can only widen from there.
    const Vec3& corner = terrainPositions[s * terrainSide + firstCell];
    WorldBox box = {corner, corner};
    for (int row = s; row <= s + 1; ++row) {
        // The bound is <= lastCell because cell c spans columns c and c + 1, so the right edge
        // column belongs to the box.
        for (int col = firstCell; col <= lastCell; ++col) {
            const Vec3& v = terrainPositions[row * terrainSide + col];
            if (v.x < box.min.x) box.min.x = v.x;
            if (v.y < box.min.y) box.min.y = v.y;
            if (v.z < box.min.z) box.min.z = v.z;
            if (v.x > box.max.x) box.max.x = v.x;
            if (v.y > box.max.y) box.max.y = v.y;
            if (v.z > box.max.z) box.max.z = v.z;
        }
    }
    return box;
}

int blockSeen(const ViewPlanes& view, int s, int block) {
    const int firstCell = block * terrainRunCells;
    int lastCell = firstCell + terrainRunCells;
    // Block 7 starts at cell 56; 64 is clamped to 63, leaving 7 cells.
    if (lastCell > cellsPerStrip) lastCell = cellsPerStrip;
    return !boxOutsideView(view, blockBox(s, firstCell, lastCell));
}

}  // namespace

StripRun visibleStripRun(const ViewPlanes& view, int s) {
    int first = 0;
    while (first < blockCount && !blockSeen(view, s, first)) ++first;
    if (first == blockCount) return {0, 0};
    int last = blockCount - 1;
    while (!blockSeen(view, s, last)) --last;
    const int firstCol = first * terrainRunCells;
    int lastCol = (last + 1) * terrainRunCells;
    // Example: seen blocks 1 and 2 give columns 8 to 24, returned as first 16 and count 2 × 17 =
    // 34.
    if (lastCol > cellsPerStrip) lastCol = cellsPerStrip;
    // Two indices per column: rows s and s + 1.
    return {2 * firstCol, 2 * (lastCol - firstCol + 1)};
}
