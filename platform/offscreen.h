#pragma once
// The offscreen host: an OpenGL compatibility context with no window (EGL, surfaceless), drawing
// into a framebuffer with RGBA8 colour and a 16-bit depth buffer, on a virtual clock. The
// picture is 640 x 480, or a whole multiple of that for captures drawn at a larger size.
//
// The offscreen host provides, beside the show's services (show_services.h):
//   offscreenOpen, offscreenClose                      the context and its picture
//   offscreenPictureWidth, offscreenPictureHeight      the open picture's size
//   offscreenSetClock, offscreenAdvanceClock, offscreenClock   the virtual clock
//   offscreenSetEscape                                 a scripted Escape
//   offscreenReadPixels, offscreenQueueRead, offscreenTakeRead  the frame read back
#include <cstdint>

#include "platform/show_services.h"
#include "platform/stepped_clock.h"

// Creates the context and a framebuffer of scale x pictureWidth by scale x pictureHeight and makes them current.
// 1 on success, 0 on failure (no context, or a picture larger than the driver can draw).
int offscreenOpen(int scale = 1);
void offscreenClose();

// The open picture's size in pixels.
int offscreenPictureWidth();
int offscreenPictureHeight();

// The virtual clock that platformMilliseconds() reads; it moves only when the host says so
// (offscreenSetClock in stepped_clock.h).
void offscreenAdvanceClock(uint32_t ms);
uint32_t offscreenClock();

// Scripted Escape: while set, platformEscapePressed() reports the key down.
void offscreenSetEscape(int down);

// Waits for drawing to finish and copies the frame into rgba (width x height x 4 bytes of the
// open picture), top row first, as a viewer sees it.
void offscreenReadPixels(unsigned char* rgba);

// The same read in two halves, for a host that wants to draw the next frame while the driver
// copies this one: queueing starts the copy into a pixel buffer and returns; taking waits for the
// oldest queued frame and copies it into rgba as offscreenReadPixels does. At most two frames are
// queued at a time.
void offscreenQueueRead();
void offscreenTakeRead(unsigned char* rgba);
