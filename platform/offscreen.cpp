// Offscreen host: EGL on Mesa's surfaceless platform with a compatibility-profile context, so
// the fixed-function show draws exactly as it does in a window, into a framebuffer object.
#include "platform/offscreen.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>

#include "platform/picture_framebuffer.h"
#include "platform/show_services.h"

namespace {

struct OffscreenHost {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    PictureFramebuffer picture{};
    uint32_t clockMs = 0;
    int escapeDown = 0;
};

OffscreenHost host;

EGLDisplay openSurfacelessDisplay() {
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) return EGL_NO_DISPLAY;
    return getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
}

int createContext() {
    host.display = openSurfacelessDisplay();
    if (host.display == EGL_NO_DISPLAY || !eglInitialize(host.display, nullptr, nullptr)) return 0;
    if (!eglBindAPI(EGL_OPENGL_API)) return 0;

    const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_SURFACE_TYPE,
                                    EGL_PBUFFER_BIT, EGL_NONE};
    EGLConfig config;
    EGLint count = 0;
    if (!eglChooseConfig(host.display, configAttribs, &config, 1, &count) || count < 1) return 0;

    const EGLint contextAttribs[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                     EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
    host.context = eglCreateContext(host.display, config, EGL_NO_CONTEXT, contextAttribs);
    if (host.context == EGL_NO_CONTEXT) return 0;
    return eglMakeCurrent(host.display, EGL_NO_SURFACE, EGL_NO_SURFACE, host.context) ? 1 : 0;
}

}  // namespace

int offscreenOpen() {
    if (createContext() && createPictureFramebuffer(GL_RGBA8, &host.picture)) return 1;
    offscreenClose();
    return 0;
}

void offscreenClose() {
    if (host.context != EGL_NO_CONTEXT) {
        deletePictureFramebuffer(&host.picture);
        eglMakeCurrent(host.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(host.display, host.context);
    }
    // The display stays initialised: terminating it unloads Mesa's driver, which leaves a few
    // of its own allocations behind unreachable, and a later open reuses the display anyway.
    host = OffscreenHost{};
}

void offscreenSetClock(uint32_t ms) { host.clockMs = ms; }
void offscreenAdvanceClock(uint32_t ms) { host.clockMs += ms; }
uint32_t offscreenClock() { return host.clockMs; }
void offscreenSetEscape(int down) { host.escapeDown = down; }

void offscreenReadPixels(unsigned char* rgba) {
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, offscreenWidth, offscreenHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // OpenGL reads bottom row first; flip in place so row 0 is the top of the picture.
    const int rowBytes = offscreenWidth * 4;
    for (int top = 0, bottom = offscreenHeight - 1; top < bottom; ++top, --bottom) {
        unsigned char* a = rgba + top * rowBytes;
        unsigned char* b = rgba + bottom * rowBytes;
        for (int i = 0; i < rowBytes; ++i) {
            const unsigned char t = a[i];
            a[i] = b[i];
            b[i] = t;
        }
    }
}

uint32_t platformMilliseconds() { return host.clockMs; }
int platformEscapePressed() { return host.escapeDown; }

// No display mode to restore here: the one line and exit status 1 are all there is to it.
void platformExitOnLoadFailure(const char* path, const char* reason) {
    std::fprintf(stderr, "vellmora: cannot load %s%s%s\n", path, reason ? ": " : "",
                 reason ? reason : "");
    std::exit(1);
}
