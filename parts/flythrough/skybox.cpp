/*
 * Draws the sky box from a fixed table of six faces, each giving a texture slot, a wrap mode and
 * four corners with their texture coordinates. For each face the loop binds its slot, sets that
 * wrap mode on it and sends one quad in immediate mode. Because wrap modes belong to the bound
 * texture, each slot keeps the mode it was given here after the draw.
 */
#include "parts/flythrough/skybox.h"

#include <GL/gl.h>
#include <GL/glext.h>  // GL_CLAMP_TO_EDGE, where gl.h stops at OpenGL 1.1

#include "resources/textures.h"

namespace {

// One quad corner: texture coordinates (s, t), then the position in the eye-centred box.
struct SkyCorner {
    float s, t;
    float x, y, z;
};

// A face: the texture slot it binds, the wrap mode set on that slot, and its corners in drawing
// order.
struct SkyFace {
    int slot;
    GLint wrap;
    SkyCorner corners[4];
};

// On the walls t = 1 is the floor edge. The floor repeats its picture 10 times each way.
const SkyFace skyFaces[] = {
    // ahead at heading 0
    {1, GL_CLAMP_TO_EDGE, {{ 0,  1, -200, -70, -200}, { 1,  1,  200, -70, -200}, { 1,  0,  200,  80, -200}, { 0,  0, -200,  80, -200}}},
    // behind
    {2, GL_CLAMP_TO_EDGE, {{ 1,  0, -200,  80,  200}, { 0,  0,  200,  80,  200}, { 0,  1,  200, -70,  200}, { 1,  1, -200, -70,  200}}},
    // left
    {3, GL_CLAMP_TO_EDGE, {{ 0,  1, -200, -70,  200}, { 1,  1, -200, -70, -200}, { 1,  0, -200,  80, -200}, { 0,  0, -200,  80,  200}}},
    // right
    {4, GL_CLAMP_TO_EDGE, {{ 1,  0,  200,  80,  200}, { 0,  0,  200,  80, -200}, { 0,  1,  200, -70, -200}, { 1,  1,  200, -70,  200}}},
    // ceiling
    {6, GL_CLAMP_TO_EDGE, {{ 1,  1, -200,  80, -200}, { 1,  0,  200,  80, -200}, { 0,  0,  200,  80,  200}, { 0,  1, -200,  80,  200}}},
    // floor
    {5, GL_REPEAT,        {{ 0, 10, -200, -70,  200}, {10, 10,  200, -70,  200}, {10,  0,  200, -70, -200}, { 0,  0, -200, -70, -200}}},
};

}  // namespace

void drawSkybox() {
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glEnable(GL_TEXTURE_2D);
    // The floor's s and t run 0 to 10 over 400 units, so its picture repeats every 40 units.
    for (const SkyFace& face : skyFaces) {
        glBindTexture(GL_TEXTURE_2D, textureName(face.slot));
        // The wrap is set again on each draw, after the bind, because the parameter applies to
        // whichever texture is bound at that moment.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, face.wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, face.wrap);
        glBegin(GL_QUADS);
        for (const SkyCorner& c : face.corners) {
            glTexCoord2d(c.s, c.t);
            glVertex3f(c.x, c.y, c.z);
        }
        glEnd();
    }
    glDisable(GL_TEXTURE_2D);
}
