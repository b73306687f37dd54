#pragma once
// The regions of tree.bmp that the tree model's texture coordinates address (t = 0 is the
// top). Both regions tile in s; each keeps a margin of a few texels from the other so that
// linear filtering never blends bark into needles.
constexpr float treeFoliageTop = 0.02f;     // needles from here ...
constexpr float treeFoliageBottom = 0.46f;  // ... to here
constexpr float treeBarkTop = 0.54f;        // bark from here ...
constexpr float treeBarkBottom = 0.98f;     // ... to here
