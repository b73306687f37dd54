/*
 * The flythrough's object table. Each placement has a model, a yaw and a ground-plane position;
 * the table refers to the model pointers before any model is loaded. placeObjects must run after
 * the terrain is built. It sets each object's height and brightness from the ground under it, then
 * darkens that ground's corner colour.
 */
#include "parts/flythrough/object_placements.h"

#include "parts/flythrough/terrain.h"

// Set by the flythrough's loads and null until then. The table reads them through the addresses
// below.
MeshModel* horseModel;
MeshModel* rock2Model;
MeshModel* rock3Model;
MeshModel* treeModel;

namespace {

// The addresses of the model pointers are fixed at program start, so the static table can name a
// model that is loaded later.
MeshModel* const* const tree = &treeModel;
MeshModel* const* const horse = &horseModel;
MeshModel* const* const rock2 = &rock2Model;
MeshModel* const* const rock3 = &rock3Model;

}  // namespace

// brightness and y are filled in by placeObjects.
ObjectPlacement objectPlacements[objectPlacementCount] = {
    // brightness, yawDeg, x, y, z, model
    {0.0f,  64.0f,  90.0f, 0.0f, 230.0f, tree },
    {0.0f, 128.0f, 165.0f, 0.0f, 125.0f, tree },
    {0.0f, 256.0f, 175.0f, 0.0f, 115.0f, tree },
    {0.0f,  32.0f, 165.0f, 0.0f, 110.0f, tree },
    {0.0f,  80.0f, 165.0f, 0.0f, 110.0f, tree },  // on the same spot as the row above
    {0.0f,  96.0f, 175.0f, 0.0f, 105.0f, tree },
    {0.0f, 144.0f, 175.0f, 0.0f, 130.0f, tree },
    {0.0f, 200.0f, 190.0f, 0.0f, 110.0f, tree },
    {0.0f, 310.0f, 195.0f, 0.0f, 125.0f, tree },
    {0.0f, 330.0f, 210.0f, 0.0f, 145.0f, tree },
    {0.0f, 340.0f, 195.0f, 0.0f, 135.0f, tree },
    {0.0f,  10.0f, 210.0f, 0.0f, 135.0f, tree },
    {0.0f,   0.0f, 220.0f, 0.0f, 130.0f, tree },
    {0.0f,  48.0f, 225.0f, 0.0f, 150.0f, tree },
    {0.0f,  56.0f, 100.0f, 0.0f, 220.0f, tree },
    {0.0f, 120.0f,  80.0f, 0.0f, 210.0f, tree },
    {0.0f, 228.0f,  75.0f, 0.0f, 245.0f, tree },
    {0.0f, 244.0f,  80.0f, 0.0f, 240.0f, tree },
    {0.0f, 192.0f, 215.0f, 0.0f, 260.0f, tree },
    {0.0f, 345.0f, 225.0f, 0.0f, 255.0f, tree },
    {0.0f, 215.0f, 210.0f, 0.0f, 245.0f, tree },
    {0.0f, 225.0f, 230.0f, 0.0f, 250.0f, tree },
    {0.0f, 170.0f,  65.0f, 0.0f,  90.0f, tree },
    {0.0f, 190.0f,  70.0f, 0.0f, 110.0f, tree },
    {0.0f, 264.0f,  85.0f, 0.0f, 220.0f, tree },
    {0.0f, 264.0f,  70.0f, 0.0f,  95.0f, tree },
    {0.0f,  45.0f, 125.0f, 0.0f, 160.0f, horse},
    {0.0f,  60.0f, 120.0f, 0.0f, 160.0f, horse},
    {0.0f, 120.0f,  90.0f, 0.0f, 190.0f, horse},
    {0.0f,  30.0f,  90.0f, 0.0f,  95.0f, horse},
    {0.0f,  90.0f, 230.0f, 0.0f, 225.0f, horse},
    {0.0f,   0.0f, 255.0f, 0.0f, 210.0f, horse},
    {0.0f, 100.0f, 245.0f, 0.0f, 155.0f, horse},
    {0.0f, 110.0f, 170.0f, 0.0f,  30.0f, horse},
    {0.0f, 220.0f, 270.0f, 0.0f,  30.0f, horse},
    {0.0f, 209.0f, 270.0f, 0.0f,  90.0f, horse},
    {0.0f,  30.0f, 135.0f, 0.0f, 140.0f, rock2},
    {0.0f,  90.0f, 305.0f, 0.0f, 230.0f, rock2},
    {0.0f,  45.0f, 230.0f, 0.0f, 110.0f, rock3},
    {0.0f,  60.0f, 245.0f, 0.0f, 105.0f, rock3},
    {0.0f, 115.0f,  40.0f, 0.0f, 300.0f, rock3},
    {0.0f,  75.0f, 215.0f, 0.0f,  70.0f, rock3},
    {0.0f,  15.0f, 160.0f, 0.0f, 195.0f, rock3},
    {0.0f, 140.0f,  30.0f, 0.0f, 170.0f, rock3},
    {0.0f, 155.0f,  35.0f, 0.0f,  75.0f, rock3},
};

int placementTextureSlot(const ObjectPlacement& placement) {
    // Compares the addresses of the pointer variables, not the models. Both rock models fall
    // through to slot 8.
    if (placement.model == horse) return 7;
    if (placement.model == tree) return 9;
    return 8;
}

float placementDarkening(const ObjectPlacement& placement) {
    // Each colour channel of the ground under a horse drops by 0.25; under a tree or rock it drops
    // by 0.5.
    return placement.model == horse ? 0.25f : 0.5f;
}

void placeObjects() {
    for (ObjectPlacement& placement : objectPlacements) {
        // Sets the object's base on the terrain surface at its x and z.
        placement.y = terrainHeightAt(placement.x, placement.z);
        // Read before this placement darkens the corner below.
        placement.brightness = terrainBrightnessAt(placement.x, placement.z);
        // Blue is 0 after the build and goes negative here; the pipeline clamps it.
        float* colour = terrainColours[terrainCornerIndex(placement.x, placement.z)];
        // Placements on the same corner add up. The two trees at (165, 110) take 0.5 + 0.5 = 1.0
        // off each channel.
        for (int c = 0; c < 3; ++c) colour[c] -= placementDarkening(placement);
    }
}
