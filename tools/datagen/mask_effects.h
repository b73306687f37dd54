#pragma once
// Whole-mask filters for lettering effects. Pixels outside a mask count as 0.
#include "tools/datagen/typeface.h"

// A copy of source, placed with its top-left corner at (x, y) in a width x height mask.
Mask placeMask(const Mask& source, int width, int height, int x, int y);

// Approximately Gaussian blur: three box passes of the given radius in each direction.
Mask blurMask(const Mask& mask, int radius);

// The largest value within a disc of the given radius around each pixel.
Mask dilateMask(const Mask& mask, int radius);
