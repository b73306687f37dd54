#pragma once
// The window-system services of the desktop host, the only ones the shell uses. One window,
// one rendering context and one thread: every function is called from the thread that runs
// the show. The clock, Escape and the load-failure exit come from platform/show_services.h.
//
// A desktop host (sdl/ on Linux, win32/ on Windows) provides all of show_services.h and:
//   platformAttachConsole                                         the console
//   platformAskYesNo, platformShowError                           message boxes
//   platformRegisterWindowClass, platformUnregisterWindowClass    the window class
//   platformEnterFullScreen, platformRestoreDisplayMode           the display's mode
//   platformCreateWindow, platformDestroyWindow, platformShowWindow,
//   platformRaiseWindow, platformFocusWindow, platformShowCursor  the window
//   platformChoosePixelFormat, platformSetPixelFormat             its pixel format
//   platformCreateGLContext, platformMakeCurrent,
//   platformDeleteGLContext, platformSwapBuffers                  the rendering context
//   platformPeekMessage, platformPostQuitMessage                  messages
//   platformHasDisplay, platformSoundAdvice, platformDataAdvice,
//   platformFailureReason                                         what the shell tells the viewer

// The show's window, opaque outside the host that made it.
struct PlatformWindow;
// A rendering context; null stands for none.
using PlatformGLContext = void*;

// Called first, before anything is printed: standard output and standard error reach the
// viewer's console even where the process was given none (a Windows program started from a
// command prompt writes to that prompt's console); nothing to do where they already do.
void platformAttachConsole();

// Message boxes. Without a display, a box prints "caption: text" on standard error instead.
// Yes/No question, Return answering Yes and Escape No: 1 for Yes; 0 for No and for a question
// that could not be shown.
int platformAskYesNo(const char* caption, const char* text);
// Error box with this caption and one OK button; returns when the viewer has closed it.
constexpr char platformErrorCaption[] = "Ohh Crap! Terminal error";
void platformShowError(const char* text);

// The window class (with SDL, the video subsystem), set up so that a close request reaches the
// shell as a message rather than ending the process. 1 on success, 0 on failure.
int platformRegisterWindowClass();
void platformUnregisterWindowClass();

// Full screen for the next window: the display's own 640 x 480 mode where it has one; with
// SDL, else the desktop's mode with the 640 x 480 picture scaled to cover it, 4:3 with black
// bars. SDL switches the mode when that window is created, Windows at once (a window that
// cannot then be made gives it back). 1 on success, 0 when no display can be covered.
int platformEnterFullScreen();
// Gives the display back its desktop mode and takes the window out of full screen; the window
// itself stays until it is destroyed.
void platformRestoreDisplayMode(PlatformWindow* window);

// A hidden, fixed-size OpenGL window: a 640 x 480 client area with its outer top-left corner at
// the screen's (0, 0), or covering the screen after platformEnterFullScreen. Its pixel format
// (RGB 8-8-8, no alpha, depth 16, no stencil, double-buffered, compatibility profile) is fixed
// when it is created where X11 ties a visual to a window for its whole life, and afterwards
// where Windows sets it (platformSetPixelFormat). Null on failure.
PlatformWindow* platformCreateWindow(const char* title, int fullScreen);
void platformDestroyWindow(PlatformWindow* window);
void platformShowWindow(PlatformWindow* window);
void platformRaiseWindow(PlatformWindow* window);
void platformFocusWindow(PlatformWindow* window);

// Shows (1) or hides (0) the mouse cursor over the show's window.
void platformShowCursor(int show);

// The window's pixel format: RGBA with 32 colour bits, no alpha, depth 16, no stencil,
// double-buffered. Choosing gives the closest format the driver offers, non-zero, or 0 when it
// has none; setting makes it the window's for good, 1 on success, 0 on failure. Where the
// window system fixed the format when the window was made, both merely report that it did.
int platformChoosePixelFormat(PlatformWindow* window);
int platformSetPixelFormat(PlatformWindow* window, int format);

// Rendering context. Null on failure.
PlatformGLContext platformCreateGLContext(PlatformWindow* window);
// Makes the context current on the window with vsync where the driver allows it; the show then
// draws into a 640 x 480 area, a framebuffer of its own when the picture is scaled.
// A null context releases the current one. 1 on success, 0 on failure.
int platformMakeCurrent(PlatformWindow* window, PlatformGLContext context);
// 1 on success, 0 on failure.
int platformDeleteGLContext(PlatformGLContext context);

// Shows the frame drawn since the previous swap, scaled and letterboxed where full screen
// covers a display without a 640 x 480 mode.
void platformSwapBuffers(PlatformWindow* window);

// Messages, taken one per call, without waiting.
enum PlatformMessageKind {
    platformNoMessage,
    platformQuitMessage,   // posted by platformPostQuitMessage; quitCode is its value
    // The viewer or the window manager asks the window to close, where the host leaves the
    // answer to the shell. Windows' window procedure posts the quit message itself, since a
    // message posted to the thread is lost while a modal loop of Windows' own runs.
    platformCloseMessage,
    platformOtherMessage,  // everything else; the platform has already done its default handling
};
struct PlatformMessage {
    PlatformMessageKind kind;
    int quitCode;
};
// 1 when a message was taken into *message; 0 (message untouched) when none was waiting.
int platformPeekMessage(PlatformMessage* message);
void platformPostQuitMessage(int quitCode);

// 1 when there is a display to show a window on at all; 0 where the window system says there is
// none (no X11 or Wayland display named). Windows always has one.
int platformHasDisplay();

// Advice in the host's own terms, for the shell's messages: what the viewer can check when no
// sound output opens, and where the show finds its data (for --help); each ends without a
// newline.
const char* platformSoundAdvice();
const char* platformDataAdvice();

// Why the most recent platform call failed, in the window system's or sound system's words;
// empty when it gave no reason.
const char* platformFailureReason();
