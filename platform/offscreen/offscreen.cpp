// Offscreen host: EGL on Mesa's surfaceless platform with a compatibility-profile context, so
// the fixed-function show draws exactly as it does in a window, into a framebuffer object.
// Built with VELLMORA_GLES, the same host makes an OpenGL ES 3.0 context instead and draws the
// show through the fixed-function layer.
#include "platform/offscreen.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#if VELLMORA_GLES
#include <GLES3/gl3.h>

#include "platform/fixed_function/fixed_function.h"
#else
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>
#endif

#include <cstdlib>
#include <cstring>

#include "platform/shared/load_failure.h"
#include "platform/shared/picture_framebuffer.h"
#include "platform/show_services.h"

namespace {

// Two pixel buffers for queued reads, one frame being copied out by the driver while the other
// is taken; and one for reads at once, which may come between queued ones.
constexpr int queueSlots = 2;
constexpr int atOnceSlot = queueSlots;

struct OffscreenHost {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    PictureFramebuffer picture{};
    int scale = 1;
    GLuint readBuffers[queueSlots + 1] = {};  // 0 until the slot's first read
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

#if VELLMORA_GLES
constexpr EGLenum contextApi = EGL_OPENGL_ES_API;
constexpr EGLint renderableType = EGL_OPENGL_ES3_BIT;
const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0,
                                 EGL_NONE};
#else
constexpr EGLenum contextApi = EGL_OPENGL_API;
constexpr EGLint renderableType = EGL_OPENGL_BIT;
const EGLint contextAttribs[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                 EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
#endif

int createContext() {
    host.display = openSurfacelessDisplay();
    if (host.display == EGL_NO_DISPLAY || !eglInitialize(host.display, nullptr, nullptr)) return 0;
    if (!eglBindAPI(contextApi)) return 0;

    const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, renderableType, EGL_SURFACE_TYPE,
                                    EGL_PBUFFER_BIT, EGL_NONE};
    EGLConfig config;
    EGLint count = 0;
    if (!eglChooseConfig(host.display, configAttribs, &config, 1, &count) || count < 1) return 0;

    host.context = eglCreateContext(host.display, config, EGL_NO_CONTEXT, contextAttribs);
    if (host.context == EGL_NO_CONTEXT) return 0;
    return eglMakeCurrent(host.display, EGL_NO_SURFACE, EGL_NO_SURFACE, host.context) ? 1 : 0;
}

size_t pictureBytes() {
    return static_cast<size_t>(offscreenPictureWidth()) * offscreenPictureHeight() * 4;
}

// Binds slot's pixel buffer, made on its first use: a capture that only reads at once holds one
// picture's worth of them, not three.
void bindReadBuffer(int slot) {
    GLuint& buffer = host.readBuffers[slot];
    const bool fresh = !buffer;
    if (fresh) glGenBuffers(1, &buffer);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, buffer);
    if (fresh) {
        glBufferData(GL_PIXEL_PACK_BUFFER, static_cast<GLsizeiptr>(pictureBytes()), nullptr,
                     GL_STREAM_READ);
    }
}

// Starts the driver copying the frame into slot's buffer.
void startRead(int slot) {
    bindReadBuffer(slot);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, offscreenPictureWidth(), offscreenPictureHeight(), GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
}

// Waits for slot's copy and writes it into rgba top row first: OpenGL's rows run bottom to top,
// a viewer's top to bottom.
void finishRead(int slot, unsigned char* rgba) {
    glBindBuffer(GL_PIXEL_PACK_BUFFER, host.readBuffers[slot]);
    const auto* bottomFirst = static_cast<const unsigned char*>(
        glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0, static_cast<GLsizeiptr>(pictureBytes()),
                         GL_MAP_READ_BIT));
    if (bottomFirst) {
        const size_t rowBytes = static_cast<size_t>(offscreenPictureWidth()) * 4;
        const int height = offscreenPictureHeight();
        for (int y = 0; y < height; ++y) {
            std::memcpy(rgba + (height - 1 - y) * rowBytes, bottomFirst + y * rowBytes, rowBytes);
        }
    }
    glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
}

}  // namespace

int offscreenOpen(int scale) {
    host.scale = scale;
    if (createContext() && createPictureFramebuffer(GL_RGBA8, offscreenPictureWidth(),
                                                    offscreenPictureHeight(), &host.picture)) {
#if VELLMORA_GLES
        if (fixedFunctionOpen()) return 1;
#else
        return 1;
#endif
    }
    offscreenClose();
    return 0;
}

int offscreenPictureWidth() { return pictureWidth * host.scale; }
int offscreenPictureHeight() { return pictureHeight * host.scale; }

void offscreenClose() {
    if (host.context != EGL_NO_CONTEXT) {
#if VELLMORA_GLES
        fixedFunctionClose();
#endif
        glDeleteBuffers(queueSlots + 1, host.readBuffers);  // names still 0 are ignored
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
    startRead(atOnceSlot);
    finishRead(atOnceSlot, rgba);
}

void offscreenQueueRead() {
    startRead((host.oldestRead + host.queuedReads) % queueSlots);
    ++host.queuedReads;
}

void offscreenTakeRead(unsigned char* rgba) {
    finishRead(host.oldestRead, rgba);
    host.oldestRead = (host.oldestRead + 1) % queueSlots;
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
