#include "parts/flythrough/flythrough_part.h"

#include <GL/gl.h>

#include "parts/flythrough/camera_path.h"
#include "parts/flythrough/fly_captions.h"
#include "parts/flythrough/object_placements.h"
#include "parts/flythrough/skybox.h"
#include "parts/flythrough/terrain.h"
#include "parts/flythrough/terrain_runs.h"
#include "parts/flythrough/view_cull.h"
#include "platform/show_services.h"
#include "resources/data_files.h"
#include "resources/font.h"
#include "resources/model.h"
#include "resources/textures.h"
#include "views/views.h"

namespace {

struct SlotFile {
    int slot;
    const char* path;
};

// Slot 7 stays empty: the horses bind it and show plain grey.
const SlotFile flyPictures[] = {
    { 1, rightBmp },
    { 2, leftBmp  },
    { 3, frontBmp },
    { 4, backBmp  },
    { 5, bottomBmp},
    { 6, topBmp   },
    { 8, rockBmp  },
    { 9, treeBmp  },
    {10, waterBmp },
};

struct ModelFile {
    MeshModel** model;
    const char* path;
};

const ModelFile flyModels[] = {
    {&horseModel, horseMod},
    {&rock2Model, rock2Mod},
    {&rock3Model, rock3Mod},
    {&treeModel,  treeMod },
};

constexpr int groundSlot = 5;
constexpr int waterSlot = 10;
constexpr int lastSlot = 10;
constexpr float waterY = 17.9f;

void turnToHeading() { glRotatef(-flyCamera.headingDeg, 0.0f, 1.0f, 0.0f); }

void moveToCamera() {
    glTranslatef(-flyCamera.position.x, -flyCamera.position.y, -flyCamera.position.z);
}

void drawTerrain(const ViewPlanes& view) {
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, textureName(groundSlot));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    for (int s = 0; s < terrainStripCount; ++s) {
        const StripRun run = visibleStripRun(view, s);
        if (run.count == 0) continue;
        glDrawElements(GL_TRIANGLE_STRIP, run.count, GL_UNSIGNED_INT, terrainStrips[s] + run.first);
    }
}

// Bounds that hold at any yaw: the model's reach about its own y axis.
WorldBox placementBox(const ObjectPlacement& placement) {
    const MeshModel& model = **placement.model;
    return {{placement.x - model.reachXZ, placement.y + model.minY, placement.z - model.reachXZ},
            {placement.x + model.reachXZ, placement.y + model.maxY, placement.z + model.reachXZ}};
}

void drawObjects(const ViewPlanes& view) {
    for (const ObjectPlacement& placement : objectPlacements) {
        if (boxOutsideView(view, placementBox(placement))) continue;
        glLoadIdentity();
        turnToHeading();
        const float dx = placement.x - flyCamera.position.x;
        const float dy = placement.y - flyCamera.position.y;
        const float dz = placement.z - flyCamera.position.z;
        glTranslatef(dx, dy, dz);
        glRotatef(placement.yawDeg, 0.0f, 1.0f, 0.0f);
        glColor3f(placement.brightness, placement.brightness, placement.brightness);
        glBindTexture(GL_TEXTURE_2D, textureName(placementTextureSlot(placement)));
        drawModel(*placement.model);
    }
}

// Last of the solid things, so that no sky is shaded where the ground or an object hides it:
// at the far end of the depth range its faces pass GL_LEQUAL only where the depth buffer
// still holds its cleared 1, which nothing nearer than the far plane leaves, and they write no
// depth, so every pixel ends as when the sky went first without the depth test.
void drawSkyBehind() {
    glLoadIdentity();
    turnToHeading();
    glShadeModel(GL_FLAT);
    glDepthRange(1.0, 1.0);
    glDepthMask(GL_FALSE);
    drawSkybox();
    glDepthMask(GL_TRUE);
    glDepthRange(0.0, 1.0);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_TEXTURE_2D);
}

// Faces up, so from below the water line it is culled.
void drawWater() {
    glLoadIdentity();
    turnToHeading();
    moveToCamera();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(1.0f, 1.0f, 1.0f, 0.5f);
    glBindTexture(GL_TEXTURE_2D, textureName(waterSlot));
    glBegin(GL_QUADS);
    glTexCoord2d(0, 0);
    glVertex3f(0.0f, waterY, terrainExtent);
    glTexCoord2d(16, 0);
    glVertex3f(terrainExtent, waterY, terrainExtent);
    glTexCoord2d(16, 16);
    glVertex3f(terrainExtent, waterY, 0.0f);
    glTexCoord2d(0, 16);
    glVertex3f(0.0f, waterY, 0.0f);
    glEnd();
}

}  // namespace

void flythroughInit() {
    if (!buildTerrain(rohanRaw)) platformExitOnLoadFailure(rohanRaw);
    for (const SlotFile& picture : flyPictures) {
        if (!loadTexture(picture.path, picture.slot)) {
            platformExitOnLoadFailure(picture.path, bitmapLoadError());
        }
    }
    for (const ModelFile& file : flyModels) {
        *file.model = loadModel(file.path);
        if (!*file.model) platformExitOnLoadFailure(file.path);
    }
    placeObjects();
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, terrainPositions);
    glColorPointer(3, GL_FLOAT, 0, terrainColours);
    glTexCoordPointer(2, GL_FLOAT, 0, terrainTexCoords);
}

void flythroughDraw(uint32_t elapsedMs) {
    glClear(GL_DEPTH_BUFFER_BIT);  // the skybox covers every pixel the rest leaves
    setView3D();
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    updateCameraHeight();
    const ViewPlanes view = viewPlanesOf(flyCamera.headingDeg, flyCamera.position);
    turnToHeading();
    glShadeModel(GL_SMOOTH);
    moveToCamera();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    drawTerrain(view);
    glShadeModel(GL_FLAT);
    glMatrixMode(GL_MODELVIEW);
    drawObjects(view);
    drawSkyBehind();
    drawWater();
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);

    // The frame just drawn used the camera of the previous frame's end.
    evalCameraPath(flyCamera.segment, flyCamera.t);
    advanceCamera(elapsedMs);

    setView2D();
    setTextColour(1.0f, 1.0f, 1.0f);
    drawFlyCaption(elapsedMs);
    glDisable(GL_TEXTURE_2D);
}

void flythroughTeardown() {
    for (int slot = 1; slot <= lastSlot; ++slot) deleteTexture(slot);
    for (const ModelFile& file : flyModels) freeModel(*file.model);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
}
