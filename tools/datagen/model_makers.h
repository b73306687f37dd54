#pragma once
// One maker per model file. Model space: y up, the origin at the centre of the model's base;
// bases reach a little below y = 0 so that they stay in the ground on a slope.
#include "tools/datagen/mesh.h"

Mesh makeTreeModel();   // a spruce about 20 units tall, crown radius under 4.5
Mesh makeHorseModel();  // about 4 units from nose to tail, facing +x; drawn untextured
Mesh makeRock2Model();  // a broad boulder about 6 units across
Mesh makeRock3Model();  // a lower, longer slab about 5 units long
