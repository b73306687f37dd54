// Opening and closing the layer around the host's ES 3.0 context.
#include "platform/fixed_function/fixed_function.h"

#include "platform/fixed_function/layer.h"

namespace {

// A new context's GL 1.x state, in every part of the layer.
void resetState() {
    resetMatrices();
    resetEnables();
    resetImmediate();
    resetClientArrays();
    resetLighting();
    resetTextures();
}

}  // namespace

int fixedFunctionOpen() {
    resetState();
    if (openStreams() && openPrograms()) return 1;
    fixedFunctionClose();
    return 0;
}

void fixedFunctionClose() {
    closePrograms();
    closeStreams();
    resetState();
}
