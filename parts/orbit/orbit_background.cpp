#include "parts/orbit/orbit_background.h"

#include <GL/gl.h>

#include "resources/textures.h"
#include "views/views.h"

namespace {

struct LayerCorner {
    float s, t;
    float x, y;
};

// Clockwise on the screen from the top-left corner; t = 0 is the picture's top edge.
const LayerCorner firstLayer[4] = {
    {   0,      0,   0,   0},
    {2.5f,      0, 640,   0},
    {2.5f, 1.875f, 640, 480},
    {   0, 1.875f,   0, 480},
};
const LayerCorner secondLayer[4] = {
    {   0,    0,   0,   0},
    {1.5f,    0, 640,   0},
    {1.5f, 0.8f, 640, 480},
    {   0, 0.8f,   0, 480},
};

void drawLayer(const LayerCorner (&corners)[4]) {
    glBegin(GL_QUADS);
    for (const LayerCorner& c : corners) {
        glTexCoord2f(c.s, c.t);
        glVertex2f(c.x, c.y);
    }
    glEnd();
}

}  // namespace

void drawBackgroundLayers(uint32_t elapsedMs) {
    setView2D();
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, textureName(backgroundTextureSlot));

    const float tf = static_cast<float>(elapsedMs);
    const float p = 0.0001f * tf;
    const float q = 0.0002f * tf;

    // Translation after rotation: each coordinate turns about the texture origin, then shifts.
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glTranslatef(q, p, 0);
    glRotatef(0.001f * tf, 0, 0, 1);
    drawLayer(firstLayer);  // blending is off on entry: this layer replaces the whole screen

    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glTranslatef(p, q, 0);
    glRotatef(0.002f * tf, 0, 0, -1);
    drawLayer(secondLayer);

    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    // The ring is drawn next, textured and lit.
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}
