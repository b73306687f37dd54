#include "parts/orbit/orbit_part.h"

#include <GL/gl.h>
#include <GL/glext.h>  // OpenGL 1.2's light-model colour control, where gl.h stops at 1.1

#include <cmath>

#include "parts/orbit/dart_model.h"
#include "parts/orbit/orbit_background.h"
#include "parts/orbit/orbit_captions.h"
#include "parts/orbit/ring_entrance.h"
#include "parts/orbit/ring_mesh.h"
#include "platform/show_services.h"
#include "resources/data_files.h"
#include "resources/font.h"
#include "resources/textures.h"
#include "views/views.h"

float orbitMaterials[4][4] = {
    {0.961f, 0.699f, 0.242f, 0},  // the darts of the first window
    {0.586f, 0.59f,  0.733f, 0},  // the darts of the second window
    {0.958f, 0.563f, 0.216f, 0},  // the darts of the third window
    {0.961f, 0.699f, 0.242f, 0},  // the ring
};
float orbitRadius;
float orbitPhase;

namespace {

const float materialShininess = 9;
const float materialSpecular[4] = {1, 1, 1, 1};
// w = 0 under the identity model-view: a directional light shining from the viewer along -z.
const float lightPosition[4] = {0, 0, 100, 0};
const float lightColour[4] = {1, 1, 1, 1};  // both diffuse and specular
const float ambientLight[4] = {0.5f, 0.5f, 0.5f, 1};

// A group of darts evenly spaced on a circle about the view axis, for 10000 ms: it flies in
// from wideRadius for 2500 ms, holds at holdRadius, and flies out again over the last 2500.
// The spacings are 2 pi / n as computed with pi = 3.141.
struct DartWindow {
    uint32_t startMs;
    int darts;
    float spacing;       // radians between neighbours
    float phaseRate;     // radians per ms of part time
    float depth;         // z of the orbit's plane
    float wideRadius;
    float approachRate;  // units per ms while flying in or out
    float holdRadius;
    int record;          // of orbitMaterials
};

const DartWindow dartWindows[3] = {
    {    0, 3, 2.094f,     0.00025f, -400, 500, 0.14f, 150, 0},
    {10000, 7, 0.8974286f, 0.00125f, -500, 600, 0.16f, 200, 1},
    {20000, 9, 0.698f,     0.00025f, -600, 650, 0.16f, 250, 2},
};

constexpr uint32_t dartWindowMs = 10000;
constexpr uint32_t approachMs = 2500;
constexpr uint32_t ringEndMs = 65000;  // beyond the part's end: the ring stays to the last frame
constexpr int ringRecord = 3;

void setLighting() {
    glMaterialfv(GL_FRONT, GL_SHININESS, &materialShininess);
    glMaterialfv(GL_FRONT, GL_SPECULAR, materialSpecular);
    glLightfv(GL_LIGHT0, GL_POSITION, lightPosition);
    glLightfv(GL_LIGHT0, GL_SPECULAR, lightColour);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, lightColour);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambientLight);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
}

float dartOrbitRadius(const DartWindow& window, uint32_t t) {
    const uint32_t d = t - window.startMs;
    if (d < approachMs) return window.wideRadius - window.approachRate * static_cast<float>(d);
    if (d > dartWindowMs - approachMs) {
        const uint32_t left = window.startMs + dartWindowMs - t;
        return window.wideRadius - window.approachRate * static_cast<float>(left);
    }
    return window.holdRadius;
}

// Spin and phase follow the part's time, not the window's. The darts carry no normals: they
// are lit with whatever normal is current, so a whole dart takes one shade as it spins.
void drawDarts(const DartWindow& window, uint32_t t) {
    const float tf = static_cast<float>(t);
    float* material = orbitMaterials[window.record];
    const float spin = 0.02f * tf;
    material[3] = spin;
    orbitPhase = window.phaseRate * tf;
    orbitRadius = dartOrbitRadius(window, t);
    for (int k = 0; k < window.darts; ++k) {
        glLoadIdentity();
        const float angle = static_cast<float>(k) * window.spacing + orbitPhase;
        glTranslatef(std::cos(angle) * orbitRadius, std::sin(angle) * orbitRadius, window.depth);
        glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, material);
        glRotatef(spin, 1, 1, 0);
        drawDart();
    }
}

// The ring starts centred on the eye, backs away to 150 units within 2500 ms and spins there.
// Its highlights are added after texturing, so they stay white over the picture.
void drawRingWindow(uint32_t t) {
    const float tf = static_cast<float>(t);
    float* material = orbitMaterials[ringRecord];
    material[3] = 0.05f * tf + 35;
    glLoadIdentity();
    const uint32_t since = t - ringEntranceMs;
    const float z = since < approachMs ? -static_cast<float>(since) * 150 / 2500 : -150.0f;
    glTranslatef(0, 0, z);
    glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
    glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, material);
    glRotatef(material[3], 1, 1, 0);
    drawRing();
    glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SINGLE_COLOR);
}

void drawObjects(uint32_t t) {
    for (const DartWindow& window : dartWindows) {
        if (t < window.startMs + dartWindowMs) {
            drawDarts(window, t);
            return;
        }
    }
    if (t < ringEndMs) drawRingWindow(t);
}

}  // namespace

void orbitPartInit() {
    buildRingMesh();
    if (!loadTexture(quillfenGrupBmp, backgroundTextureSlot)) {
        platformExitOnLoadFailure(quillfenGrupBmp, bitmapLoadError());
    }
    if (!loadTexture(oneRingBmp, ringTextureSlot)) {
        platformExitOnLoadFailure(oneRingBmp, bitmapLoadError());
    }
}

void orbitPartDraw(uint32_t elapsedMs) {
    // The first background layer covers the whole screen, so only depth needs clearing.
    glClear(GL_DEPTH_BUFFER_BIT);
    drawBackgroundLayers(elapsedMs);

    setView3D();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glShadeModel(GL_SMOOTH);
    setLighting();
    drawObjects(elapsedMs);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glDisable(GL_LIGHT0);

    setView2D();
    setTextColour(0, 1, 0.3f);
    drawOrbitCaption(elapsedMs);
}

void orbitPartTeardown() {
    deleteTexture(backgroundTextureSlot);
    deleteTexture(ringTextureSlot);
}
