#pragma once
// The offscreen host: an OpenGL compatibility context with no window (EGL, surfaceless), drawing
// into a 640 x 480 framebuffer with RGBA8 colour and a 16-bit depth buffer, on a virtual clock.
#include <cstdint>

#include "platform/picture_framebuffer.h"

constexpr int offscreenWidth = pictureWidth;
constexpr int offscreenHeight = pictureHeight;

// Creates the context and the framebuffer and makes them current. 1 on success, 0 on failure.
int offscreenOpen();
void offscreenClose();

// The virtual clock that platformMilliseconds() reads; it moves only when the host says so.
void offscreenSetClock(uint32_t ms);
void offscreenAdvanceClock(uint32_t ms);
uint32_t offscreenClock();

// Scripted Escape: while set, platformEscapePressed() reports the key down.
void offscreenSetEscape(int down);

// Waits for drawing to finish and copies the frame into rgba (640 x 480 x 4 bytes),
// top row first, as a viewer sees it.
void offscreenReadPixels(unsigned char* rgba);
