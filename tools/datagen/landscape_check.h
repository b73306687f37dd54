#pragma once
// What the flythrough needs of its heightmap, measured with the show's own terrain, camera
// path and placement table on a heightmap file.

constexpr float waterLevel = 17.9f;         // the water plane's height
constexpr float objectClearance = 1.0f;     // ground under every placed object above the water
constexpr float cameraClearance = 2.0f;     // camera (ground + 10) above the water
constexpr float smallestWaterShare = 0.05f; // of the grid's cells

struct LandscapeFigures {
    float lowestObjectGround;  // over the 45 placements
    float lowestCamera;        // ground + 10 along the six segments, every 0.01 of t
    float waterShare;          // cells whose four corners average below the water plane
    int waterSightings;        // path samples from which open water is in view
};

// Builds the terrain from the file at path and measures it. 0 when the file cannot be built.
int measureLandscape(const char* path, LandscapeFigures& figures);

// 1 when the figures meet every constraint above; otherwise 0 after printing which fails.
int landscapeAcceptable(const LandscapeFigures& figures);
