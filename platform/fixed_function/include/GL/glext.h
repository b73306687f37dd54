#pragma once
// OpenGL 1.2's names the show uses beyond GL 1.1, for the fixed-function layer; the
// light-model colour control and GL_BGR_EXT come with the layer's own declarations.
#include "GL/fixed_function_api.h"

#define GL_CLAMP_TO_EDGE 0x812F
