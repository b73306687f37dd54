// The entry: the start-up, the main loop and the shutdown of the show, in that order.
#include "app/app_window.h"
#include "app/command_line.h"
#include "app/music.h"
#include "platform/desktop.h"
#include "resources/data_files.h"
#include "sequencer/frame_step.h"

namespace {

// Exit status after a set-up failure, once its boxes have been shown.
constexpr int setUpFailed = 2;

int askFullScreen(ScreenChoice choice) {
    if (choice != ScreenChoice::Ask) return choice == ScreenChoice::FullScreen;
    return platformAskYesNo(showTitle, "Would you like to run in full screen mode?");
}

}  // namespace

int main(int argc, char** argv) {
    platformAttachConsole();
    const LaunchRequest request = readCommandLine(argc, argv);
    if (request.done) return request.exitStatus;

    const int fullScreen = askFullScreen(request.screen);
    PlatformWindow* window = createAppWindow(fullScreen);
    if (!window) {
        explainNoWindow();
        platformShowError("Unable to create a frame window.");
        return setUpFailed;
    }
    PlatformGLContext context = createGLContext(window);
    if (!context) {
        platformShowError("Unable to assign Open GL to the window.");
        if (fullScreen) platformRestoreDisplayMode(window);
        destroyAppWindow(window);
        return setUpFailed;
    }
    if (!startMusic(window, musicMp3)) {
        if (fullScreen) platformRestoreDisplayMode(window);
        releaseGLContext(context);
        destroyAppWindow(window);
        return setUpFailed;
    }
    platformShowWindow(window);
    platformRaiseWindow(window);
    platformFocusWindow(window);
    if (fullScreen) platformShowCursor(0);

    // One message per pass, or else one frame; the frame that ends the show is shown too.
    PlatformMessage message{};
    int frameResult;
    do {
        frameResult = 0;
        if (platformPeekMessage(&message)) {
            appWindowProc(message);
        } else {
            frameResult = frameStep();
            platformSwapBuffers(window);
        }
    } while (message.kind != platformQuitMessage && !frameResult);

    stopMusic();
    if (fullScreen) {
        platformRestoreDisplayMode(window);
        platformShowCursor(1);
    }
    releaseGLContext(context);
    destroyAppWindow(window);
    return message.kind == platformQuitMessage ? message.quitCode : 0;
}
