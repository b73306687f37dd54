// The desktop host on Windows, over Win32 and WGL themselves: the window class, the display mode,
// the window, the pixel format and the WGL context, the buffer swap, the message queue, the
// cursor, the display kept awake, and the show's clock and Escape key. No SDL.
#include "platform/desktop.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/shared/frame_lead.h"
#include "platform/shared/load_failure.h"
#include "platform/show_services.h"
#include "platform/win32/host_failure.h"
#include "platform/win32/music_clock.h"

namespace {

constexpr char className[] = "Vellmora";
// The exe's icon among its resources (vellmora.rc.in).
constexpr WORD iconResource = 1;

struct WindowsHost {
    HINSTANCE instance;
    HWND window;
    HDC deviceContext;  // the window's own (CS_OWNDC), taken once
    int fullScreen;        // the display mode is changed for the window now
    int fullScreenShow;    // the window plays full screen: back in front, it changes the mode
    int away;              // the viewer switched to another program: the desktop is theirs
    int shellHidesCursor;  // the shell hides the cursor over the window
    int cursorHidden;      // this host's ShowCursor(FALSE) stands
    PIXELFORMATDESCRIPTOR pixelFormat;
    SIZE picture = {pictureWidth, pictureHeight};  // the client area, which the show fills
    const char* failure;
    char failureText[512];
    FrameLead lead;
};

WindowsHost host;

uint64_t nowUs() {
    LARGE_INTEGER ticks, frequency;
    QueryPerformanceCounter(&ticks);
    QueryPerformanceFrequency(&frequency);
    return counterMicroseconds(static_cast<uint64_t>(ticks.QuadPart),
                               static_cast<uint64_t>(frequency.QuadPart));
}

HWND hwnd(PlatformWindow* window) { return reinterpret_cast<HWND>(window); }

// ShowCursor keeps a count rather than a state: the host hides the cursor once at most, and
// shows it again only when it did hide it.
void setCursorHidden(int hidden) {
    if (hidden == host.cursorHidden) return;
    ShowCursor(hidden ? FALSE : TRUE);
    host.cursorHidden = hidden;
}

// The display's 640 x 480 mode at 32 bits per pixel, for the window that covers it.
LONG changeToPictureMode() {
    DEVMODEA mode;
    std::memset(&mode, 0, sizeof mode);
    mode.dmSize = sizeof mode;
    mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
    mode.dmBitsPerPel = 32;
    mode.dmPelsWidth = pictureWidth;
    mode.dmPelsHeight = pictureHeight;
    return ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN);
}

// The viewer switches away from the full-screen show (Alt+Tab, another program in front): the
// desktop gets its own mode and the cursor back, and the window goes to the taskbar, while the
// show plays on with the music. Back in front, the show covers the display again.
void switchedAway(HWND window) {
    if (!host.fullScreenShow || host.away) return;
    host.away = 1;
    if (host.fullScreen) ChangeDisplaySettingsA(nullptr, 0);
    host.fullScreen = 0;
    setCursorHidden(0);
    ShowWindow(window, SW_SHOWMINNOACTIVE);
}

void switchedBack(HWND window) {
    if (!host.fullScreenShow || !host.away) return;
    host.away = 0;
    host.fullScreen = changeToPictureMode() == DISP_CHANGE_SUCCESSFUL;
    ShowWindow(window, SW_RESTORE);
    setCursorHidden(host.shellHidesCursor);
}

// The window procedure: a close request posts the quit message and leaves the window in place;
// the show's switching away from full screen and back follows the application's activation;
// everything else gets the default handling. The quit message is posted here rather than by the
// shell: while Windows runs a modal loop of its own (the caption dragged, the system menu
// open), a message posted to the thread is dispatched to no window and lost, while a modal loop
// that meets the quit message ends and posts it again.
LRESULT CALLBACK appWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE) {
        PostQuitMessage(0);
        return 0;
    }
    if (message == WM_ACTIVATEAPP) {
        if (wParam) switchedBack(window);
        else switchedAway(window);
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// The show command the starter of the process asked for, as WinMain would be given it.
int showCommand() {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    GetStartupInfoA(&startup);
    return (startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow : SW_SHOWDEFAULT;
}

const char* displayChangeFailure(LONG result) {
    switch (result) {
        case DISP_CHANGE_BADMODE:
            return "the display has no 640 x 480 mode at 32 bits per pixel "
                   "(ChangeDisplaySettingsA: DISP_CHANGE_BADMODE)";
        case DISP_CHANGE_FAILED:
            return "the display driver failed to change the mode "
                   "(ChangeDisplaySettingsA: DISP_CHANGE_FAILED)";
        case DISP_CHANGE_RESTART:
            return "the display mode can only be changed by restarting "
                   "(ChangeDisplaySettingsA: DISP_CHANGE_RESTART)";
        default:
            return "the display mode could not be changed (ChangeDisplaySettingsA)";
    }
}

// The pixels per inch that Windows gives the window, or the system's before there is one. The
// exe declares itself aware of them (vellmora.manifest.in), so Windows does not enlarge its
// window: the window grows with the display's scale itself. GetDpiForWindow and GetDpiForSystem
// came with Windows 10; before them, the screen's device context gives the system's.
UINT displayDpi(HWND window) {
    HMODULE user32 = GetModuleHandleA("user32.dll");
    using WindowDpi = UINT(WINAPI*)(HWND);
    using SystemDpi = UINT(WINAPI*)();
    const auto forWindow = reinterpret_cast<WindowDpi>(
        reinterpret_cast<void*>(GetProcAddress(user32, "GetDpiForWindow")));
    if (window && forWindow) return forWindow(window);
    const auto forSystem = reinterpret_cast<SystemDpi>(
        reinterpret_cast<void*>(GetProcAddress(user32, "GetDpiForSystem")));
    if (forSystem) return forSystem();
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return static_cast<UINT>(dpi);
}

// The picture in a window: 640 x 480 at Windows' 96 pixels per inch, scaled with the display.
SIZE windowPicture(UINT dpi) {
    return {MulDiv(pictureWidth, static_cast<int>(dpi), 96),
            MulDiv(pictureHeight, static_cast<int>(dpi), 96)};
}

// Gives the window a client area of that size, its frame as Windows draws it around it.
void fitClientArea(HWND window, SIZE client) {
    RECT outer, inner;
    GetWindowRect(window, &outer);
    GetClientRect(window, &inner);
    SetWindowPos(window, nullptr, 0, 0, client.cx + (outer.right - outer.left) - inner.right,
                 client.cy + (outer.bottom - outer.top) - inner.bottom,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// While the show plays, neither the display nor the machine may sleep; afterwards they may again.
void keepAwake(int awake) {
    SetThreadExecutionState(awake ? ES_CONTINUOUS | ES_DISPLAY_REQUIRED | ES_SYSTEM_REQUIRED
                                  : ES_CONTINUOUS);
}

}  // namespace

void setHostFailure(const char* text) { host.failure = text; }

void setHostFailureFromLastError(const char* call) {
    const DWORD error = GetLastError();
    char message[400] = "";
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                   message, sizeof message, nullptr);
    // The system's messages end with a full stop and a line break.
    size_t end = std::strlen(message);
    while (end > 0 && (message[end - 1] == '\n' || message[end - 1] == '\r' ||
                       message[end - 1] == ' ' || message[end - 1] == '.'))
        message[--end] = '\0';
    std::snprintf(host.failureText, sizeof host.failureText, "%s failed: %s (error %lu)", call,
                  end ? message : "no reason given", static_cast<unsigned long>(error));
    host.failure = host.failureText;
}

const char* platformFailureReason() { return host.failure ? host.failure : ""; }

int platformHasDisplay() { return 1; }

const char* platformSoundAdvice() {
    return "check in Windows' sound settings that an output device is connected and enabled";
}

const char* platformDataAdvice() {
    return "The data comes from the data folder in the\n"
           "current folder when there is one, and otherwise from the one beside vellmora.exe.";
}

int platformRegisterWindowClass() {
    host.instance = GetModuleHandleA(nullptr);
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_OWNDC;
    windowClass.lpfnWndProc = appWindowProc;
    windowClass.cbClsExtra = 0;
    windowClass.cbWndExtra = 0;
    windowClass.hInstance = host.instance;
    // The taskbar and Alt+Tab show the class's icons: the exe's own, at both sizes.
    windowClass.hIcon = LoadIconA(host.instance, MAKEINTRESOURCEA(iconResource));
    windowClass.hIconSm = static_cast<HICON>(
        LoadImageA(host.instance, MAKEINTRESOURCEA(iconResource), IMAGE_ICON,
                   GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), LR_SHARED));
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = nullptr;
    windowClass.lpszMenuName = nullptr;
    windowClass.lpszClassName = className;
    if (RegisterClassExA(&windowClass)) return 1;
    setHostFailureFromLastError("RegisterClassExA");
    return 0;
}

void platformUnregisterWindowClass() { UnregisterClassA(className, host.instance); }

int platformEnterFullScreen() {
    const LONG result = changeToPictureMode();
    if (result != DISP_CHANGE_SUCCESSFUL) {
        setHostFailure(displayChangeFailure(result));
        return 0;
    }
    host.fullScreen = 1;
    host.fullScreenShow = 1;
    return 1;
}

// Once: the display may have its own mode already, the viewer having switched away.
void platformRestoreDisplayMode(PlatformWindow*) {
    host.fullScreenShow = 0;
    if (host.fullScreen) ChangeDisplaySettingsA(nullptr, 0);
    host.fullScreen = 0;
}

PlatformWindow* platformCreateWindow(const char* title, int fullScreen) {
    const DWORD style =
        fullScreen ? WS_POPUP : WS_CAPTION | WS_SYSMENU | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    const DWORD extendedStyle = WS_EX_APPWINDOW | WS_EX_WINDOWEDGE;
    // Full screen shows the picture at the display mode's own size.
    host.picture =
        fullScreen ? SIZE{pictureWidth, pictureHeight} : windowPicture(displayDpi(nullptr));
    RECT area = {0, 0, host.picture.cx, host.picture.cy};
    AdjustWindowRectEx(&area, style, FALSE, extendedStyle);
    HWND window = CreateWindowExA(extendedStyle, className, title, style, 0, 0,
                                  area.right - area.left, area.bottom - area.top, nullptr,
                                  nullptr, host.instance, nullptr);
    if (!window) {
        setHostFailureFromLastError("CreateWindowExA");
        // The shell unregisters the class; the display mode is this host's to give back.
        if (host.fullScreen) platformRestoreDisplayMode(nullptr);
        return nullptr;
    }
    // The display the window is on may have another scale than the system's.
    const SIZE picture = windowPicture(displayDpi(window));
    if (!fullScreen && (picture.cx != host.picture.cx || picture.cy != host.picture.cy)) {
        host.picture = picture;
        fitClientArea(window, picture);
    }
    host.window = window;
    host.deviceContext = GetDC(window);
    return reinterpret_cast<PlatformWindow*>(window);
}

void platformDestroyWindow(PlatformWindow* window) {
    ReleaseDC(hwnd(window), host.deviceContext);
    DestroyWindow(hwnd(window));
    host.deviceContext = nullptr;
    host.window = nullptr;
    keepAwake(0);
}

// The show plays from here on: Escape pressed before (at the question, in another program) is
// forgotten, and the display and the machine stay awake, though no key is pressed for minutes.
void platformShowWindow(PlatformWindow* window) {
    GetAsyncKeyState(VK_ESCAPE);
    keepAwake(1);
    ShowWindow(hwnd(window), showCommand());
}
void platformRaiseWindow(PlatformWindow* window) { SetForegroundWindow(hwnd(window)); }
void platformFocusWindow(PlatformWindow* window) { SetFocus(hwnd(window)); }

// The cursor stays shown while the viewer is away from the full-screen show.
void platformShowCursor(int show) {
    host.shellHidesCursor = !show;
    setCursorHidden(host.shellHidesCursor && !host.away);
}

int platformChoosePixelFormat(PlatformWindow*) {
    PIXELFORMATDESCRIPTOR& format = host.pixelFormat;
    std::memset(&format, 0, sizeof format);
    format.nSize = sizeof format;
    format.nVersion = 1;
    format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    format.iPixelType = PFD_TYPE_RGBA;
    format.cColorBits = 32;
    format.cDepthBits = 16;
    format.cStencilBits = 0;
    format.cAuxBuffers = 0;
    format.iLayerType = PFD_MAIN_PLANE;
    const int index = ChoosePixelFormat(host.deviceContext, &format);
    if (!index) setHostFailureFromLastError("ChoosePixelFormat");
    return index;
}

int platformSetPixelFormat(PlatformWindow*, int format) {
    if (SetPixelFormat(host.deviceContext, format, &host.pixelFormat)) return 1;
    setHostFailureFromLastError("SetPixelFormat");
    return 0;
}

PlatformGLContext platformCreateGLContext(PlatformWindow*) {
    HGLRC context = wglCreateContext(host.deviceContext);
    if (!context) setHostFailureFromLastError("wglCreateContext");
    return context;
}

int platformMakeCurrent(PlatformWindow*, PlatformGLContext context) {
    if (!context) return wglMakeCurrent(nullptr, nullptr) != FALSE;
    return wglMakeCurrent(host.deviceContext, static_cast<HGLRC>(context)) != FALSE;
}

int platformDeleteGLContext(PlatformGLContext context) {
    return wglDeleteContext(static_cast<HGLRC>(context)) != FALSE;
}

void platformSwapBuffers(PlatformWindow*) {
    SwapBuffers(host.deviceContext);
    frameLeadSwapped(&host.lead, nowUs());
}

int platformPeekMessage(PlatformMessage* message) {
    MSG taken;
    if (!PeekMessageA(&taken, nullptr, 0, 0, PM_REMOVE)) return 0;
    message->quitCode = 0;
    if (taken.message == WM_QUIT) {
        message->kind = platformQuitMessage;
        message->quitCode = static_cast<int>(taken.wParam);
        return 1;
    }
    TranslateMessage(&taken);
    DispatchMessageA(&taken);
    message->kind = platformOtherMessage;
    return 1;
}

void platformPostQuitMessage(int quitCode) { PostQuitMessage(quitCode); }

uint32_t platformMilliseconds() {
    return frameLeadRead(&host.lead, musicClockMilliseconds(), nowUs());
}

// GetAsyncKeyState reads the key wherever it is pressed on the desktop: only while the show's
// window is in front does Escape count, down now or pressed since the previous call (a tap can
// fall between two frames). Each call takes the press-since bit, in front or not, so a press in
// another program is gone by the time the show's window is in front again.
int platformEscapePressed() {
    const SHORT state = GetAsyncKeyState(VK_ESCAPE);
    return host.window != nullptr && GetForegroundWindow() == host.window && (state & 0x8001);
}

void platformPictureSize(int* width, int* height) {
    *width = host.picture.cx;
    *height = host.picture.cy;
}

namespace {

int isAscii(const std::wstring& text) {
    for (wchar_t c : text)
        if (c > 0x7F) return 0;
    return 1;
}

std::string narrowed(const std::wstring& text, UINT codePage) {
    const int bytes = WideCharToMultiByte(codePage, 0, text.c_str(), -1, nullptr, 0, nullptr,
                                          nullptr);
    if (bytes <= 1) return {};
    std::string narrow(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(codePage, 0, text.c_str(), -1, narrow.data(), bytes, nullptr, nullptr);
    narrow.resize(static_cast<size_t>(bytes) - 1);
    return narrow;
}

}  // namespace

// The show composes its paths with std::filesystem, which reads a narrow path as Latin-1 on
// Windows, and opens them with fopen, which reads it in the ANSI code page: a folder name of
// ASCII alone means the same to both. A name with other letters is given by its short (8.3)
// form, which is ASCII, where the volume keeps short names; otherwise the ANSI code page's
// letters, which std::filesystem reads alike where they are Latin-1's.
std::string platformExecutableFolder() {
    wchar_t path[MAX_PATH * 4];
    const DWORD length = GetModuleFileNameW(nullptr, path, sizeof path / sizeof path[0]);
    if (length == 0 || length >= sizeof path / sizeof path[0]) return {};
    std::wstring folder(path, length);
    const size_t separator = folder.find_last_of(L"\\/");
    if (separator == std::wstring::npos) return {};
    folder.erase(separator);
    if (!isAscii(folder)) {
        wchar_t shortPath[MAX_PATH * 4];
        const DWORD shortLength = GetShortPathNameW(folder.c_str(), shortPath,
                                                    sizeof shortPath / sizeof shortPath[0]);
        if (shortLength > 0 && shortLength < sizeof shortPath / sizeof shortPath[0])
            folder.assign(shortPath, shortLength);
    }
    return narrowed(folder, CP_ACP);
}

const char* platformProgramName() { return "vellmora"; }

// The process ends at once: the display is given back its mode first; the output and the
// feeder thread end with the process.
void platformExitOnLoadFailure(const char* path, const char* reason) {
    printLoadFailure(path, reason);
    std::fflush(stderr);
    if (host.fullScreen) ChangeDisplaySettingsA(nullptr, 0);
    keepAwake(0);
    std::_Exit(1);
}
