#pragma once
// Reading what reached the pixels of the offscreen host.
#include <cstdint>
#include <vector>

#include <GL/gl.h>

#include "platform/offscreen.h"
#include "views/views.h"

struct Pixel {
    int r, g, b;
};

struct Frame {
    std::vector<unsigned char> rgba;  // 640 x 480, top row first

    Pixel at(int x, int y) const {
        const unsigned char* p = &rgba[(static_cast<size_t>(y) * offscreenWidth + x) * 4];
        return {p[0], p[1], p[2]};
    }
};

inline Frame readFrame() {
    Frame frame;
    frame.rgba.resize(static_cast<size_t>(offscreenWidth) * offscreenHeight * 4);
    offscreenReadPixels(frame.rgba.data());
    return frame;
}

// The show's starting view state over a black frame with a clear depth buffer.
inline void startBlankFrame() {
    initViewState();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}
