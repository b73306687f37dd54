#pragma once
// The show's one window and its rendering context, made and unmade in a fixed order by the
// entry: window class, display mode (full screen only), window, context, activation; and back.
#include "platform/desktop.h"

// The show's title: the window title and the caption of the full-screen question.
constexpr char showTitle[] = "Vellmora";

// A hidden 640 x 480 window, or one covering the screen when fullScreen is 1. Null on failure,
// with everything this function set up undone.
PlatformWindow* createAppWindow(int fullScreen);
void destroyAppWindow(PlatformWindow* window);
// After createAppWindow failed: one line on standard error with the reason and, where there is
// no display at all, the way to get the show without one.
void explainNoWindow();

// The window's rendering context, current on this thread; null on failure, after its error
// box, with a context that could not be made current deleted again.
PlatformGLContext createGLContext(PlatformWindow* window);
// Releases and deletes the context; a step that fails shows its error box.
void releaseGLContext(PlatformGLContext context);

// Handles one message taken from the queue: a close request posts the quit message with 0 and
// leaves the window in place. The platform has already given every message its default handling.
void appWindowProc(const PlatformMessage& message);
