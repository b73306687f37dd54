// Offscreen host: EGL on Mesa's surfaceless platform with a compatibility-profile context, so
// the fixed-function show draws exactly as it does in a window, into a framebuffer object.
#define GL_GLEXT_PROTOTYPES
#include "platform/offscreen.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdlib>
#include <cstring>

#include "platform/load_failure.h"
#include "platform/picture_framebuffer.h"
#include "platform/show_services.h"

namespace {

// Two pixel buffers: one frame being copied out by the driver while the other is taken.
constexpr int readSlots = 2;

struct OffscreenHost {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    PictureFramebuffer picture{};
    int scale = 1;
    GLuint readBuffers[readSlots] = {};
    int oldestRead = 0;  // slot of the oldest queued frame
    int queuedReads = 0;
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

size_t pictureBytes() {
    return static_cast<size_t>(offscreenPictureWidth()) * offscreenPictureHeight() * 4;
}

void createReadBuffers() {
    glGenBuffers(readSlots, host.readBuffers);
    for (GLuint buffer : host.readBuffers) {
        glBindBuffer(GL_PIXEL_PACK_BUFFER, buffer);
        glBufferData(GL_PIXEL_PACK_BUFFER, static_cast<GLsizeiptr>(pictureBytes()), nullptr,
                     GL_STREAM_READ);
    }
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
}

// OpenGL's rows run bottom to top; a viewer's run top to bottom.
void copyRowsFlipped(const unsigned char* bottomFirst, unsigned char* topFirst) {
    const size_t rowBytes = static_cast<size_t>(offscreenPictureWidth()) * 4;
    const int height = offscreenPictureHeight();
    for (int y = 0; y < height; ++y) {
        std::memcpy(topFirst + (height - 1 - y) * rowBytes, bottomFirst + y * rowBytes, rowBytes);
    }
}

int offscreenOpen(int scale) {
    host.scale = scale;
    if (createContext() && createPictureFramebuffer(GL_RGBA8, offscreenPictureWidth(),
                                                    offscreenPictureHeight(), &host.picture)) {
        createReadBuffers();
        return 1;
    }
    offscreenClose();
    return 0;
}

int offscreenPictureWidth() { return pictureWidth * host.scale; }
int offscreenPictureHeight() { return pictureHeight * host.scale; }

void offscreenClose() {
    if (host.context != EGL_NO_CONTEXT) {
        if (host.readBuffers[0]) glDeleteBuffers(readSlots, host.readBuffers);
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
    glReadPixels(0, 0, offscreenPictureWidth(), offscreenPictureHeight(), GL_RGBA,
                 GL_UNSIGNED_BYTE, rgba);
    // OpenGL reads bottom row first; flip in place so row 0 is the top of the picture.
    const int rowBytes = offscreenPictureWidth() * 4;
    for (int top = 0, bottom = offscreenPictureHeight() - 1; top < bottom; ++top, --bottom) {
        unsigned char* a = rgba + top * rowBytes;
        unsigned char* b = rgba + bottom * rowBytes;
        for (int i = 0; i < rowBytes; ++i) {
            const unsigned char t = a[i];
            a[i] = b[i];
            b[i] = t;
        }
    }
}

void offscreenQueueRead() {
    const int slot = (host.oldestRead + host.queuedReads) % readSlots;
    glBindBuffer(GL_PIXEL_PACK_BUFFER, host.readBuffers[slot]);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, offscreenPictureWidth(), offscreenPictureHeight(), GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    ++host.queuedReads;
}

void offscreenTakeRead(unsigned char* rgba) {
    glBindBuffer(GL_PIXEL_PACK_BUFFER, host.readBuffers[host.oldestRead]);
    const void* pixels = glMapBuffer(GL_PIXEL_PACK_BUFFER, GL_READ_ONLY);
    if (pixels) copyRowsFlipped(static_cast<const unsigned char*>(pixels), rgba);
    glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    host.oldestRead = (host.oldestRead + 1) % readSlots;
    --host.queuedReads;
}

uint32_t platformMilliseconds() { return host.clockMs; }
void platformPictureSize(int* width, int* height) {
    *width = offscreenPictureWidth();
    *height = offscreenPictureHeight();
}
int platformEscapePressed() { return host.escapeDown; }

// No display mode to restore here: the one line and exit status 1 are all there is to it.
void platformExitOnLoadFailure(const char* path, const char* reason) {
    printLoadFailure(path, reason);
    std::exit(1);
}
