#pragma once
// The two GLU calls the show makes, done by the fixed-function layer.
#include "GL/fixed_function_api.h"

#define gluPerspective fixedGluPerspective
#define gluBuild2DMipmaps fixedGluBuild2DMipmaps
