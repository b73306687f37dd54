// The desktop host over SDL2: the window, its full-screen modes, the rendering context, the
// buffer swap, the message queue, and the show's clock and Escape key.
#define GL_GLEXT_PROTOTYPES
#include "platform/desktop.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>

#include "platform/shared/frame_lead.h"
#include "platform/shared/load_failure.h"
#include "platform/shared/picture_framebuffer.h"
#include "platform/sdl/music_clock.h"
#include "platform/show_services.h"

namespace {

enum ScreenMode {
    screenWindowed,
    screenOwnMode,  // the display switched to its own 640 x 480 mode
    screenScaled,   // desktop full screen, the picture scaled up to cover it
};

// A display that does not say its refresh rate is taken to refresh this often.
constexpr int fallbackRefreshHz = 60;

struct DesktopHost {
    Uint32 quitEventType;
    ScreenMode screenMode;
    SDL_DisplayMode ownMode;
    SDL_Rect screen;  // the display's desktop area, which a scaled window covers
    PictureFramebuffer picture;  // the show draws here while scaled; the swap blits it
    int escapeLatched;  // an Escape key-down taken from the queue since the previous poll
    int vsync;
    Uint64 refreshTicks;  // the display's refresh period, in performance-counter ticks
    Uint64 nextRefresh;
    FrameLead lead;
};

DesktopHost host;

uint64_t nowUs() {
    return counterMicroseconds(SDL_GetPerformanceCounter(), SDL_GetPerformanceFrequency());
}

// The shell's opaque window is SDL's.
SDL_Window* sdlWindow(PlatformWindow* window) { return reinterpret_cast<SDL_Window*>(window); }
PlatformWindow* platformWindow(SDL_Window* window) {
    return reinterpret_cast<PlatformWindow*>(window);
}

int findOwnMode(SDL_DisplayMode* found) {
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        if (SDL_GetDisplayMode(0, i, found) == 0 && found->w == pictureWidth &&
            found->h == pictureHeight)
            return 1;
    }
    return 0;
}

// Where the driver refuses vsync (llvmpipe, Xvfb), the show waits for the display's next refresh
// as a synchronised swap would, rather than draw frames nobody sees on every core it can take:
// the sound's mixing needs its share of the machine. A frame that came late restarts the count
// instead of hurrying the next ones.
void waitForRefresh() {
    const Uint64 now = SDL_GetPerformanceCounter();
    if (now < host.nextRefresh)
        SDL_Delay(static_cast<Uint32>((host.nextRefresh - now) * 1000 /
                                      SDL_GetPerformanceFrequency()));
    host.nextRefresh = std::max(host.nextRefresh, now) + host.refreshTicks;
}

// The pixel format of the next window; X11 chooses a window's visual when it is created.
void requestPixelFormat() {
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
}

// The largest 4:3 rectangle centred in the window's framebuffer, black around it. Leaves the
// show's own state (clear colour, masks, scissor) as it was.
void blitScaledPicture(SDL_Window* window) {
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(window, &width, &height);
    int w = width;
    int h = height;
    if (width * pictureHeight > height * pictureWidth) {
        w = height * pictureWidth / pictureHeight;
    } else {
        h = width * pictureHeight / pictureWidth;
    }
    const int x = (width - w) / 2;
    const int y = (height - h) / 2;

    glBindFramebuffer(GL_READ_FRAMEBUFFER, host.picture.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_SCISSOR_BIT);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glBlitFramebuffer(0, 0, pictureWidth, pictureHeight, x, y, x + w, y + h,
                      GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glPopAttrib();
}

}  // namespace

int platformRegisterWindowClass() {
    // Without this SDL turns the close of its last window into a quit of its own.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // Only drivers that show the window to a viewer: with no display SDL would fall back on its
    // offscreen driver and play the show to nobody. SDL_VIDEODRIVER, when set, still decides.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland,kmsdrm");
    host.quitEventType = SDL_RegisterEvents(1);
    return host.quitEventType != static_cast<Uint32>(-1) && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

void platformUnregisterWindowClass() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

int platformEnterFullScreen() {
    if (findOwnMode(&host.ownMode)) {
        host.screenMode = screenOwnMode;
        return 1;
    }
    if (SDL_GetDisplayBounds(0, &host.screen) != 0) return 0;
    host.screenMode = screenScaled;
    return 1;
}

void platformRestoreDisplayMode(PlatformWindow* window) {
    SDL_SetWindowFullscreen(sdlWindow(window), 0);
}

PlatformWindow* platformCreateWindow(const char* title, int fullScreen) {
    if (!fullScreen) host.screenMode = screenWindowed;
    requestPixelFormat();
    // Position (0, 0) with the default north-west gravity puts a window manager's frame, not
    // the client area, at the screen's corner. A scaled window is made as large as the screen
    // because SDL leaves desktop full screen to the window manager, and there may be none.
    const SDL_Rect area = host.screenMode == screenScaled
                              ? host.screen
                              : SDL_Rect{0, 0, pictureWidth, pictureHeight};
    SDL_Window* window = SDL_CreateWindow(title, area.x, area.y, area.w, area.h,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window || host.screenMode == screenWindowed) return platformWindow(window);

    // Hidden, the window only records its full-screen state: SDL switches the display when
    // the window is shown and switches it back when it is hidden or leaves full screen.
    const int set = host.screenMode == screenOwnMode
                        ? SDL_SetWindowDisplayMode(window, &host.ownMode) == 0 &&
                              SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) == 0
                        : SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
    if (set) return platformWindow(window);
    SDL_DestroyWindow(window);
    return nullptr;
}

void platformDestroyWindow(PlatformWindow* window) { SDL_DestroyWindow(sdlWindow(window)); }
void platformShowWindow(PlatformWindow* window) { SDL_ShowWindow(sdlWindow(window)); }
void platformRaiseWindow(PlatformWindow* window) { SDL_RaiseWindow(sdlWindow(window)); }
void platformFocusWindow(PlatformWindow* window) { SDL_SetWindowInputFocus(sdlWindow(window)); }

void platformShowCursor(int show) { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

// X11 gave the window its visual, the pixel format asked for, when it was made.
int platformChoosePixelFormat(PlatformWindow*) { return 1; }
int platformSetPixelFormat(PlatformWindow*, int) { return 1; }

PlatformGLContext platformCreateGLContext(PlatformWindow* window) {
    return SDL_GL_CreateContext(sdlWindow(window));
}

int platformMakeCurrent(PlatformWindow* window, PlatformGLContext context) {
    if (!context) {
        deletePictureFramebuffer(&host.picture);
        return SDL_GL_MakeCurrent(nullptr, nullptr) == 0;
    }
    if (SDL_GL_MakeCurrent(sdlWindow(window), context) != 0) return 0;
    host.vsync = SDL_GL_SetSwapInterval(1) == 0;
    if (!host.vsync) {
        SDL_DisplayMode mode{};
        const int hz = SDL_GetWindowDisplayMode(sdlWindow(window), &mode) == 0 &&
                               mode.refresh_rate > 0
                           ? mode.refresh_rate
                           : fallbackRefreshHz;
        host.refreshTicks = SDL_GetPerformanceFrequency() / static_cast<Uint64>(hz);
        host.nextRefresh = 0;
    }
    // No alpha, as a window.
    return host.screenMode != screenScaled ||
           createPictureFramebuffer(GL_RGB8, pictureWidth, pictureHeight, &host.picture);
}

int platformDeleteGLContext(PlatformGLContext context) {
    SDL_GL_DeleteContext(context);
    return 1;
}

void platformSwapBuffers(PlatformWindow* window) {
    if (host.picture.framebuffer) blitScaledPicture(sdlWindow(window));
    SDL_GL_SwapWindow(sdlWindow(window));
    if (host.picture.framebuffer) glBindFramebuffer(GL_FRAMEBUFFER, host.picture.framebuffer);
    // Without vsync the frame is on the screen now; the wait for the refresh is not its.
    frameLeadSwapped(&host.lead, nowUs());
    if (!host.vsync) waitForRefresh();
}

int platformPeekMessage(PlatformMessage* message) {
    SDL_Event event;
    if (!SDL_PollEvent(&event)) return 0;
    message->quitCode = 0;
    if (event.type == host.quitEventType) {
        message->kind = platformQuitMessage;
        message->quitCode = event.user.code;
    } else if (event.type == SDL_QUIT ||
               (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)) {
        // SDL_QUIT comes from SIGINT or SIGTERM: end as a close does, so that the display
        // mode is put back.
        message->kind = platformCloseMessage;
    } else {
        if (event.type == SDL_KEYDOWN && event.key.keysym.scancode == SDL_SCANCODE_ESCAPE)
            host.escapeLatched = 1;
        message->kind = platformOtherMessage;
    }
    return 1;
}

void platformPostQuitMessage(int quitCode) {
    SDL_Event event{};
    event.type = host.quitEventType;
    event.user.code = quitCode;
    SDL_PushEvent(&event);
}

uint32_t platformMilliseconds() {
    return frameLeadRead(&host.lead, musicClockMilliseconds(), nowUs());
}

// A full screen without a 640 x 480 mode is covered by enlarging the picture afterwards.
void platformPictureSize(int* width, int* height) {
    *width = pictureWidth;
    *height = pictureHeight;
}

int platformEscapePressed() {
    const int pressed = host.escapeLatched || SDL_GetKeyboardState(nullptr)[SDL_SCANCODE_ESCAPE];
    host.escapeLatched = 0;
    return pressed;
}

// SDL_Quit closes the window, which gives the display its mode and the cursor back.
void platformExitOnLoadFailure(const char* path, const char* reason) {
    printLoadFailure(path, reason);
    SDL_Quit();
    std::exit(1);
}

// Standard output and error are the terminal's, or whatever the starter made them.
void platformAttachConsole() {}

int platformHasDisplay() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"); }

const char* platformSoundAdvice() {
    return "check that a sound server such as PipeWire or PulseAudio is running, or choose an "
           "output with SDL_AUDIODRIVER (SDL_AUDIODRIVER=dummy plays the show silently)";
}

const char* platformDataAdvice() {
    return "The data comes from ./data when the current\n"
           "directory has that folder, and from the installed data otherwise.\n"
           "Without a display, vellmora-capture video FILE.mp4 renders the show to a video file.";
}

const char* platformFailureReason() { return SDL_GetError(); }
