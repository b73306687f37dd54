/*
 * Brackets a drawing callback with offscreenOpen and offscreenClose, so its context is current
 * only while draw runs.
 */
#include "tools/capture/draw_offscreen.h"

#include <cstdio>

#include "platform/offscreen.h"

int drawOffscreen(int scale, const std::function<int()>& draw) {
    if (!offscreenOpen(scale)) {
        std::fprintf(stderr, "vellmora-capture: no offscreen OpenGL context (EGL surfaceless)\n");
        return 0;
    }
    const int result = draw();
    offscreenClose();
    return result;
}
