/*
 * Holds the dart as a table of 17 triangles, each with three corners, up to three colours and a
 * per-corner flag. drawDart sends all of them in one GL_TRIANGLES batch between a push and a pop
 * of the model-view, after a fixed shift. Only the three nose triangles change colour at each
 * corner; each of the others is flat-coloured from its first colour entry.
 */
#include "parts/orbit/dart_model.h"

#include <GL/gl.h>

namespace {

struct DartColour {
    GLubyte r, g, b;
};

// A triangle's colour is set before each corner when perCorner is 1, else once, before its
// first corner.
struct DartTriangle {
    // Model-space x, y, z for each of the three corners.
    float corner[3][3];
    // For single-colour triangles only entry 0 is given; the other entries are zero and are never
    // read.
    DartColour colour[3];
    int perCorner;
};

// The nose shades from bright green at its point to dark green where it meets the body.
constexpr DartColour noseTip = {0, 255, 0};
constexpr DartColour noseBase = {0, 115, 0};

// The first three triangles meet at the nose tip (0, 0, 60) and use noseTip there, so smooth
// shading blends from the tip to the base.
const DartTriangle dartTriangles[17] = {
    // front
    {{{  0,    0,  60}, {-15,    0,  30}, { 15,    0,  30}}, {noseTip,  noseBase, noseBase}, 1},
    {{{ 15,    0,  30}, {  0,   15,  30}, {  0,    0,  60}}, {noseBase, noseBase, noseTip},  1},
    {{{  0,    0,  60}, {  0,   15,  30}, {-15,    0,  30}}, {noseTip,  noseBase, noseBase}, 1},
    // body
    {{{-15,    0,  30}, {  0,   15,  30}, {  0,    0, -56}}, {{120, 120, 120}},                 0},
    {{{  0,    0, -56}, {  0,   15,  30}, { 15,    0,  30}}, {{155, 155, 155}},                 0},
    {{{ 15,    0,  30}, {-15,    0,  30}, {  0,    0, -56}}, {{155, 155, 155}},                 0},
    // wing
    {{{  0,    2,  27}, {-60,    2,  -8}, { 60,    2,  -8}}, {{128,   0, 128}},                 0},
    {{{ 60,    2,  -8}, {  0,    7,  -8}, {  0,    2,  27}}, {{ 64,   0,  64}},                 0},
    {{{ 60,    2,  -8}, {-60,    2,  -8}, {  0,    7,  -8}}, {{192,   0, 192}},                 0},
    {{{  0,    2,  27}, {  0,    7,  -8}, {-60,    2,  -8}}, {{  0,  64,  64}},                 0},
    // tail plane
    {{{-30, -0.5, -57}, { 30, -0.5, -57}, {  0, -0.5, -40}}, {{155, 128, 155}},                 0},
    {{{  0, -0.5, -40}, { 30, -0.5, -57}, {  0,    4, -57}}, {{255, 128, 128}},                 0},
    {{{  0,    4, -57}, {-30, -0.5, -57}, {  0, -0.5, -40}}, {{255, 128, 128}},                 0},
    {{{ 30, -0.5, -57}, {-30, -0.5, -57}, {  0,    4, -57}}, {{255, 255, 255}},                 0},
    // fin
    {{{  0,  0.5, -40}, {  3,  0.5, -57}, {  0,   25, -65}}, {{120, 120, 120}},                 0},
    {{{  0,   25, -65}, { -3,  0.5, -57}, {  0,  0.5, -40}}, {{155, 155, 155}},                 0},
    {{{  3,  0.5, -57}, { -3,  0.5, -57}, {  0,   25, -65}}, {{128, 128, 128}},                 0},
};

}  // namespace

void drawDart() {
    glPushMatrix();
    // The shift comes before the corners, inside the push, so it moves the dart relative to any
    // rotation the caller set.
    glTranslatef(0, 10, 10);
    glBegin(GL_TRIANGLES);
    for (const DartTriangle& triangle : dartTriangles) {
        for (int k = 0; k < 3; ++k) {
            // With perCorner 0 only colour[0] is sent, at k = 0, and it carries over to the other
            // two corners.
            if (k == 0 || triangle.perCorner) {
                const DartColour& c = triangle.colour[k];
                // The last triangle's colour, (128, 128, 128), is the one left current afterwards.
                glColor3ub(c.r, c.g, c.b);
            }
            glVertex3f(triangle.corner[k][0], triangle.corner[k][1], triangle.corner[k][2]);
        }
    }
    glEnd();
    // The pop undoes the shift, returning the caller's matrix.
    glPopMatrix();
}
