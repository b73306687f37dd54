#pragma once
// The fixed-function layer: the GL 1.x calls the show makes (include/GL/), drawn with OpenGL ES
// 3.0 alone, so that the show runs on WebGL2 and on any ES 3.0 driver.
//
// The host opens it once an ES 3.0 context is current, before the show's first GL call, and
// closes it while that context is still current.

// Compiles the shaders and makes the streaming buffers: 1, or 0 after saying why on standard
// error. The GL 1.x state starts as a new context's.
int fixedFunctionOpen();

// Releases what open made and puts the GL 1.x state back as a new context's.
void fixedFunctionClose();
