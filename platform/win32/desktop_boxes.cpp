// Message boxes and the console of the Windows host. A program of the Windows subsystem
// started from a command prompt is given no console: its lines on standard output and error
// go to the prompt's console when it attaches to it.
#include <windows.h>

#include <cstdio>

#include "platform/desktop.h"

namespace {

// A standard handle that leads nowhere: none given, or not a file, pipe or console.
int unconnected(DWORD which) {
    HANDLE handle = GetStdHandle(which);
    return handle == nullptr || handle == INVALID_HANDLE_VALUE ||
           GetFileType(handle) == FILE_TYPE_UNKNOWN;
}

}  // namespace

void platformAttachConsole() {
    // Handles that the starter gave (a redirection, a pipe) stay as they are.
    const int output = unconnected(STD_OUTPUT_HANDLE);
    const int error = unconnected(STD_ERROR_HANDLE);
    if (!output && !error) return;
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
    if (output) std::freopen("CONOUT$", "w", stdout);
    if (error) std::freopen("CONOUT$", "w", stderr);
}

// A box that cannot be shown says what it would have said on standard error instead.
int platformAskYesNo(const char* caption, const char* text) {
    const int answer = MessageBoxA(nullptr, text, caption, MB_YESNO | MB_ICONQUESTION);
    if (answer == 0) std::fprintf(stderr, "%s: %s\n", caption, text);
    return answer == IDYES;
}

void platformShowError(const char* text) {
    if (MessageBoxA(nullptr, text, platformErrorCaption, MB_OK | MB_ICONERROR) == 0)
        std::fprintf(stderr, "%s: %s\n", platformErrorCaption, text);
}
