// check: the whole show on the virtual clock, asking OpenGL for its error flag after every
// frame. The show itself never queries errors; this host does, so that a call the driver
// rejects is caught where it happens instead of as a wrong picture somewhere later.
#include <GL/gl.h>

#include <cstdio>

#include "platform/offscreen.h"
#include "tools/capture/commands.h"
#include "tools/capture/draw_offscreen.h"
#include "tools/capture/show_stepper.h"

namespace {

const char* glErrorName(GLenum error) {
    switch (error) {
        case GL_INVALID_ENUM: return "GL_INVALID_ENUM";
        case GL_INVALID_VALUE: return "GL_INVALID_VALUE";
        case GL_INVALID_OPERATION: return "GL_INVALID_OPERATION";
        case GL_STACK_OVERFLOW: return "GL_STACK_OVERFLOW";
        case GL_STACK_UNDERFLOW: return "GL_STACK_UNDERFLOW";
        case GL_OUT_OF_MEMORY: return "GL_OUT_OF_MEMORY";
        default: return "unknown GL error";
    }
}

}  // namespace

ShowCheck checkShow(uint32_t stepMs) {
    ShowCheck check;
    uint32_t showMs = 0;
    while (true) {
        const ShowStep step = stepShowTowards(showMs);
        ++check.frames;
        check.error = glGetError();
        if (check.error != GL_NO_ERROR) {
            check.errorShowMs = offscreenClock();
            return check;
        }
        if (step == ShowStep::Over) return check;
        if (step == ShowStep::Reached) showMs += stepMs;
    }
}

int runCheck(const CaptureArgs& args) {
    ShowCheck check;
    const int drawn = drawOffscreen(1, [&] {
        check = checkShow(args.stepMs);
        return 1;
    });
    if (!drawn) return 1;
    if (check.error != GL_NO_ERROR) {
        std::fprintf(stderr, "vellmora-capture: %s (0x%04X) in frame %llu at show time %u ms\n",
                     glErrorName(check.error), check.error,
                     static_cast<unsigned long long>(check.frames), check.errorShowMs);
        return 1;
    }
    std::printf("%llu frames in steps of %u ms, no GL error\n",
                static_cast<unsigned long long>(check.frames), args.stepMs);
    return 0;
}
