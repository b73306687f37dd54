/*
 * Builds an offscreen drawing target from one framebuffer object with two renderbuffers attached:
 * one for colour and one for 16-bit depth. create leaves it bound, with the viewport set and both
 * buffers cleared. delete unbinds it, frees the three names and zeroes the struct, so a second
 * delete does nothing. GL_GLEXT_PROTOTYPES has to come before the includes so that glext.h
 * declares the functions themselves.
 */
#define GL_GLEXT_PROTOTYPES
#include "platform/shared/picture_framebuffer.h"

#if !VELLMORA_GLES
#include <GL/glext.h>
#endif

int createPictureFramebuffer(GLenum colourFormat, int width, int height,
                             PictureFramebuffer* picture) {
    glGenRenderbuffers(1, &picture->colour);
    glBindRenderbuffer(GL_RENDERBUFFER, picture->colour);
    glRenderbufferStorage(GL_RENDERBUFFER, colourFormat, width, height);
    glGenRenderbuffers(1, &picture->depth);
    glBindRenderbuffer(GL_RENDERBUFFER, picture->depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width, height);
    glGenFramebuffers(1, &picture->framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, picture->framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                              picture->colour);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                              picture->depth);
    const GLenum drawBuffer = GL_COLOR_ATTACHMENT0;
    glDrawBuffers(1, &drawBuffer);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    // When the framebuffer is incomplete, all three objects stay created and bound;
    // deletePictureFramebuffer still frees them because framebuffer is non-zero.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return 0;

    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return 1;
}

void deletePictureFramebuffer(PictureFramebuffer* picture) {
    // A zero framebuffer name means create never got as far as glGenFramebuffers, or the picture
    // was already deleted.
    if (!picture->framebuffer) return;
    // Binding 0 first leaves the default framebuffer as the target for any later drawing.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &picture->framebuffer);
    glDeleteRenderbuffers(1, &picture->colour);
    glDeleteRenderbuffers(1, &picture->depth);
    *picture = PictureFramebuffer{};
}
