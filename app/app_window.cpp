#include "app/app_window.h"

PlatformWindow* createAppWindow(int fullScreen) {
    if (!platformRegisterWindowClass()) return nullptr;
    if (fullScreen && !platformEnterFullScreen()) {
        platformUnregisterWindowClass();
        return nullptr;
    }
    // The display mode changes with the window, so a window that was not made changed nothing.
    PlatformWindow* window = platformCreateWindow(showTitle, fullScreen);
    if (!window) platformUnregisterWindowClass();
    return window;
}

void destroyAppWindow(PlatformWindow* window) {
    platformDestroyWindow(window);
    platformUnregisterWindowClass();
}

PlatformGLContext createGLContext(PlatformWindow* window) {
    PlatformGLContext context = platformCreateGLContext(window);
    if (!context) {
        platformShowError("Open GL render context was not created.");
        return nullptr;
    }
    if (!platformMakeCurrent(window, context)) {
        platformShowError("Open GL render context activation failed.");
        releaseGLContext(context);
        return nullptr;
    }
    return context;
}

void releaseGLContext(PlatformGLContext context) {
    if (!platformMakeCurrent(nullptr, nullptr))
        platformShowError("Error releasing Open GL render context.");
    platformDeleteGLContext(context);
}

void appWindowProc(const PlatformMessage& message) {
    if (message.kind == platformCloseMessage) platformPostQuitMessage(0);
}
