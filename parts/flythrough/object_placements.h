#pragma once
// The models placed on the flythrough's terrain: which model, where, turned how far, and the
// grey each is drawn with. The placement pass stands them on the ground and darkens the ground
// under them, once, when the part starts.
#include "resources/model.h"

// Loaded by the part's init, freed by its teardown.
extern MeshModel* horseModel;
extern MeshModel* rock2Model;
extern MeshModel* rock3Model;
extern MeshModel* treeModel;

struct ObjectPlacement {
    float brightness;          // grey level; 0 in the table, set by the placement pass
    float yawDeg;              // turn about +y, degrees
    float x;                   // world x
    float y;                   // ground height; 0 in the table, set by the placement pass
    float z;                   // world z
    MeshModel* const* model;   // one of the four model variables, read when drawn
};

constexpr int objectPlacementCount = 45;

extern ObjectPlacement objectPlacements[objectPlacementCount];

// Texture slot a row is drawn with: 7 (never loaded) for horses, 9 for trees, 8 for rocks.
int placementTextureSlot(const ObjectPlacement& placement);

// How much a row darkens r, g and b of the ground vertex under it: 0.25 for horses, else 0.5.
float placementDarkening(const ObjectPlacement& placement);

// For each row in order: its height and brightness from the terrain, then the darkening of the
// vertex it read, so that a later row on the same vertex reads the darker ground. Needs the
// built terrain.
void placeObjects();
