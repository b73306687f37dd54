#pragma once
// Reading what reached the pixels of the offscreen host.
#include <cstdint>
#include <vector>

#include <GL/gl.h>

#include "platform/offscreen.h"
#include "views/views.h"

struct Pixel {
    int r, g, b;
};

struct Frame {
    std::vector<unsigned char> rgba;  // 640 x 480, top row first

    Pixel at(int x, int y) const {
        const unsigned char* p = &rgba[(static_cast<size_t>(y) * pictureWidth + x) * 4];
        return {p[0], p[1], p[2]};
    }
};

inline Frame readFrame() {
    Frame frame;
    frame.rgba.resize(static_cast<size_t>(pictureWidth) * pictureHeight * 4);
    offscreenReadPixels(frame.rgba.data());
    return frame;
}

// Render tests share one context per process, so each starts from here, whatever the tests
// before it left: the show's starting view state (initViewState) over a black frame with a
// clear depth buffer, and a fresh context's state for everything the parts and tests switch:
// - off: texturing, blending, depth test, culling, lighting and lights 0 to 7, colour
//   material, fog, alpha test, normalising, scissor test, polygon offset;
// - no client arrays; texture 0 bound; environment mode GL_MODULATE;
// - current colour opaque white, current normal (0, 0, 1);
// - depth function GL_LESS with writes on, blend factors (GL_ONE, GL_ZERO), smooth shading,
//   back faces culled when culling is on, counter-clockwise front faces, filled polygons.
// Texture slots, their names and their parameters are left as they are.
inline void startBlankFrame() {
    initViewState();
    for (const GLenum cap : {GL_TEXTURE_2D, GL_BLEND, GL_DEPTH_TEST, GL_CULL_FACE, GL_LIGHTING,
                             GL_COLOR_MATERIAL, GL_FOG, GL_ALPHA_TEST, GL_NORMALIZE,
                             GL_SCISSOR_TEST, GL_POLYGON_OFFSET_FILL}) {
        glDisable(cap);
    }
    for (int light = 0; light < 8; ++light) glDisable(GL_LIGHT0 + light);
    for (const GLenum array : {GL_VERTEX_ARRAY, GL_NORMAL_ARRAY, GL_COLOR_ARRAY,
                               GL_TEXTURE_COORD_ARRAY}) {
        glDisableClientState(array);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glColor4f(1, 1, 1, 1);
    glNormal3f(0, 0, 1);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glBlendFunc(GL_ONE, GL_ZERO);
    glShadeModel(GL_SMOOTH);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}
