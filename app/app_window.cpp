/*
 * The window's set-up and undoing. Each create function takes back the steps it already took when
 * a later one fails, so a null result leaves nothing for the caller to undo. destroyAppWindow and
 * releaseGLContext run the matching steps in reverse.
 */
#include "app/app_window.h"

#include "platform/show_services.h"

PlatformWindow* createAppWindow(int fullScreen) {
    if (!platformRegisterWindowClass()) return nullptr;
    // Full screen is entered before the window exists, so its failure only has the registered
    // class to take back.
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
    // The class is unregistered last, the reverse of createAppWindow's order.
    platformUnregisterWindowClass();
}

void explainNoWindow() {
    // Tells a machine with no display at all apart from any other failure, whose reason the
    // platform still holds.
    if (!platformHasDisplay()) {
        platformPrintError(
            "vellmora: there is no display (DISPLAY and WAYLAND_DISPLAY are unset); ./run or "
            "'vellmora-capture video FILE.mp4' renders the show to a video file instead\n");
    } else {
        platformPrintError("vellmora: cannot open a window: %s\n", platformFailureReason());
    }
}

PlatformGLContext createGLContext(PlatformWindow* window) {
    const int format = platformChoosePixelFormat(window);
    if (!format) {
        platformShowError("A suitible pixel format was not found,");
        return nullptr;
    }
    if (!platformSetPixelFormat(window, format)) {
        platformShowError("Pixel format setting failed on supported mode.");
        return nullptr;
    }
    PlatformGLContext context = platformCreateGLContext(window);
    if (!context) {
        platformShowError("Open GL render context was not created.");
        return nullptr;
    }
    if (!platformMakeCurrent(window, context)) {
        platformShowError("Open GL render context activation failed.");
        // The context was made but is not current, so it goes through releaseGLContext. Each of
        // that function's failing steps shows its own box after this one.
        releaseGLContext(context);
        return nullptr;
    }
    return context;
}

void releaseGLContext(PlatformGLContext context) {
    // The context is taken off the thread before it is deleted. The deletion is tried even when
    // that step fails.
    if (!platformMakeCurrent(nullptr, nullptr))
        platformShowError("Error releasing Open GL render context.");
    if (!platformDeleteGLContext(context))
        platformShowError("Open GL context could not be deleted.");
}

void appWindowProc(const PlatformMessage& message) {
    // Every other kind of message is ignored. The 0 posted here becomes the process's exit status
    // when the loop in main ends.
    if (message.kind == platformCloseMessage) platformPostQuitMessage(0);
}
