#pragma once
// The part of each terrain strip that the camera may see, as one run of the strip's indices,
// so that the rest is never sent. A run starts on a whole cell, at an even index, so that
// every triangle in it keeps the winding and corner order it has in the whole strip.
#include "parts/flythrough/view_cull.h"

constexpr int terrainRunCells = 8;  // cells per block tested against the view

// Indices first .. first + count - 1 of a strip.
struct StripRun {
    int first;
    int count;  // 0 when none of the strip may be seen
};

// From the first to the last block of strip s (0..62) that the view may see, blocks being
// 8 cells wide (the last one 7) and bounded by the heights the terrain holds now.
StripRun visibleStripRun(const ViewPlanes& view, int s);
