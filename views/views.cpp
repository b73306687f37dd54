#include "views/views.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "platform/show_services.h"

void initViewState() {
    // The host may draw the same composition at a larger size: the views keep their 640 x 480
    // coordinates and the viewport stretches them over its picture.
    int width, height;
    platformPictureSize(&width, &height);
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glClearColor(0, 0, 0, 0);
    glClearDepth(1.0);
}

void setView2D() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, pictureWidth, pictureHeight, 0, 0, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void setView3D() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The aspect is the single-precision 4/3, widened.
    gluPerspective(60.0, static_cast<double>(4.0f / 3.0f), 1.5, 2000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void drawFade(float alpha) {
    // A black source under (ONE, ONE_MINUS_SRC_ALPHA) scales what is there by 1 - alpha.
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0, 0, 0, alpha);
    glBegin(GL_QUADS);
    glVertex2i(0, 0);
    glVertex2i(pictureWidth, 0);
    glVertex2i(pictureWidth, pictureHeight);
    glVertex2i(0, pictureHeight);
    glEnd();
    glDisable(GL_BLEND);
}
