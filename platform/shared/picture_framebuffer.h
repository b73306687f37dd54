#pragma once
// The show's drawing area as a framebuffer object, for hosts whose own framebuffer is missing
// (offscreen) or of another size (full screen scaled up): colour plus a 16-bit depth buffer,
// like a window's. pictureWidth x pictureHeight for the live show; the capture tool may draw it
// larger. Built with VELLMORA_GLES, it is made with OpenGL ES 3.0.
#if VELLMORA_GLES
#include <GLES3/gl3.h>
#else
#include <GL/gl.h>
#endif

#include "platform/show_services.h"

struct PictureFramebuffer {
    GLuint framebuffer;
    GLuint colour;
    GLuint depth;
};

// Creates a width x height framebuffer with a colour buffer of colourFormat (GL_RGB8, GL_RGBA8,
// ...) and binds it for drawing and reading, with the viewport on all of it and both buffers
// cleared, as a new window's context starts. 1 on success, 0 when it is incomplete.
int createPictureFramebuffer(GLenum colourFormat, int width, int height,
                             PictureFramebuffer* picture);

// Releases what create made; a zeroed picture is ignored.
void deletePictureFramebuffer(PictureFramebuffer* picture);
