/*
 * Runs the logo part. Init loads the font and the logo texture, and a failed load exits through
 * the platform service. Draw clears to black, sets the 2D view and sends one textured quad with
 * GL_REPLACE, so the picture's texels show unchanged. Teardown frees only the logo; the font slot
 * stays loaded for the parts that follow.
 */
#include "parts/intro.h"

#include <GL/gl.h>

#include "platform/show_services.h"
#include "resources/data_files.h"
#include "resources/font.h"
#include "resources/textures.h"
#include "views/views.h"

namespace {

constexpr int fontSlot = 0;  // stays loaded until the credits' teardown
constexpr int logoSlot = 1;

// The 512 x 128 logo, centred on (320, 240), texel for texel.
struct LogoCorner {
    double s, t;
    float x, y;
};
// 576 − 64 = 512 and 304 − 176 = 128 match the picture's size; the midpoints (320, 240) centre it.
const LogoCorner logoQuad[4] = {
    {0, 0,  64, 176},
    {1, 0, 576, 176},
    {1, 1, 576, 304},
    {0, 1,  64, 304},
};

}  // namespace

void introInit() {
    initViewState();
    if (!loadFont(fontSff, fontSlot)) platformExitOnLoadFailure(fontSff);
    if (!loadTexture(introBmp, logoSlot)) {
        platformExitOnLoadFailure(introBmp, bitmapLoadError());
    }
}

// The elapsed time is unused: the picture stands still.
void introDraw(uint32_t) {
    glClear(GL_COLOR_BUFFER_BIT);
    setView2D();
    glShadeModel(GL_FLAT);
    glEnable(GL_TEXTURE_2D);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glBindTexture(GL_TEXTURE_2D, textureName(logoSlot));
    glBegin(GL_QUADS);
    for (const LogoCorner& corner : logoQuad) {
        glTexCoord2d(corner.s, corner.t);
        glVertex2f(corner.x, corner.y);
    }
    glEnd();
    // Texturing is turned off again so later drawing starts untextured.
    glDisable(GL_TEXTURE_2D);
}

void introTeardown() { deleteTexture(logoSlot); }
