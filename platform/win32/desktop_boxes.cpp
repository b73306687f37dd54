// Message boxes and the console of the Windows host. A program of the Windows subsystem
// started from a command prompt is given no console: its lines on standard output and error
// go to the prompt's console when it attaches to it. A console shows the bytes written to it
// in its own code page (the OEM one, 437 or 850 in the West), where letters beyond ASCII come
// out as others: standard error's lines reach it as UTF-16 instead, which it shows as they are.
#include <io.h>
#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <string>

#include "platform/desktop.h"
#include "platform/shared/formatted_text.h"
#include "platform/show_services.h"

namespace {

// A standard handle that leads nowhere: none given, or not a file, pipe or console.
int unconnected(DWORD which) {
    HANDLE handle = GetStdHandle(which);
    return handle == nullptr || handle == INVALID_HANDLE_VALUE ||
           GetFileType(handle) == FILE_TYPE_UNKNOWN;
}

// The text as UTF-16: UTF-8 where it is that (std::filesystem's paths), else the ANSI code
// page's (the command line's arguments); text of that code page with letters beyond ASCII is
// hardly ever valid UTF-8.
std::wstring widened(const std::string& text) {
    const int length = static_cast<int>(text.size());
    UINT codePage = CP_UTF8;
    DWORD flags = MB_ERR_INVALID_CHARS;
    int wide = MultiByteToWideChar(codePage, flags, text.data(), length, nullptr, 0);
    if (wide == 0) {
        codePage = CP_ACP;
        flags = 0;
        wide = MultiByteToWideChar(codePage, flags, text.data(), length, nullptr, 0);
    }
    std::wstring converted(static_cast<size_t>(wide), L'\0');
    MultiByteToWideChar(codePage, flags, text.data(), length, converted.data(), wide);
    return converted;
}

}  // namespace

// Standard error is a console where the C runtime's descriptor leads to one: the process's own
// standard handle, or the console it attached to (platformAttachConsole).
void platformPrintError(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const std::string text = formattedText(format, arguments);
    va_end(arguments);
    HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stderr)));
    DWORD mode = 0;
    if (handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode)) {
        std::fputs(text.c_str(), stderr);
        return;
    }
    // The C runtime's own bytes before, should there be any.
    std::fflush(stderr);
    const std::wstring wide = widened(text);
    DWORD written = 0;
    WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
}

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
    if (answer == 0) platformPrintError("%s: %s\n", caption, text);
    return answer == IDYES;
}

void platformShowError(const char* text) {
    if (MessageBoxA(nullptr, text, platformErrorCaption, MB_OK | MB_ICONERROR) == 0)
        platformPrintError("%s: %s\n", platformErrorCaption, text);
}
