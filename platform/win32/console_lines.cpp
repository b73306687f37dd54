// The show's lines on a console, in any language. A console shows the bytes a program writes
// in its own code page (the OEM one, 437 or 850 in the West), in which the show's UTF-8 or ANSI
// letters beyond ASCII come out as other letters; WriteConsoleW takes UTF-16, which it shows
// as it is. Where standard error is a console, the C runtime's standard error is a pipe whose
// lines a thread of the host's converts and writes to the console.
#include "platform/win32/console_lines.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct ConsoleLines {
    HANDLE console;  // the console's screen, where standard error went
    HANDLE pipe;     // the reading end
    HANDLE relay;    // the thread, until standard error ends
};

ConsoleLines lines;

// The show's paths come as UTF-8 (std::filesystem's) or in the ANSI code page (the command line,
// the exe's folder); text in the ANSI code page with letters beyond ASCII is hardly ever
// valid UTF-8.
void writeText(const std::string& text) {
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
    DWORD written = 0;
    WriteConsoleW(lines.console, converted.data(), static_cast<DWORD>(wide), &written, nullptr);
}

// Whole lines at a time, so that no letter is cut between two reads.
DWORD WINAPI relayLines(void*) {
    std::string pending;
    char bytes[1024];
    DWORD got = 0;
    while (ReadFile(lines.pipe, bytes, sizeof bytes, &got, nullptr) && got > 0) {
        pending.append(bytes, got);
        const size_t end = pending.rfind('\n');
        if (end == std::string::npos) continue;
        writeText(pending.substr(0, end + 1));
        pending.erase(0, end + 1);
    }
    if (!pending.empty()) writeText(pending);
    return 0;
}

}  // namespace

void writeStandardErrorAsUtf16() {
    HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stderr)));
    DWORD mode = 0;
    if (handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode)) return;
    // The console's own handle outlives the C runtime's, which goes with its descriptor.
    HANDLE process = GetCurrentProcess();
    HANDLE writer = nullptr;
    if (!DuplicateHandle(process, handle, process, &lines.console, 0, FALSE,
                         DUPLICATE_SAME_ACCESS))
        return;
    if (!CreatePipe(&lines.pipe, &writer, nullptr, 0)) {
        CloseHandle(lines.console);
        return;
    }
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(writer), _O_TEXT);
    if (descriptor >= 0) lines.relay = CreateThread(nullptr, 0, relayLines, nullptr, 0, nullptr);
    if (!lines.relay) {
        // Standard error stays the console, its lines written as bytes.
        if (descriptor >= 0) _close(descriptor);
        else CloseHandle(writer);
        CloseHandle(lines.pipe);
        CloseHandle(lines.console);
        lines = ConsoleLines{};
        return;
    }
    std::fflush(stderr);
    _dup2(descriptor, _fileno(stderr));
    _close(descriptor);
    std::atexit(finishConsoleLines);
}

void finishConsoleLines() {
    if (!lines.relay) return;
    std::fflush(stderr);
    // The pipe's last writer closed: the thread reads the end, writes what is left, and ends.
    _close(_fileno(stderr));
    WaitForSingleObject(lines.relay, INFINITE);
    CloseHandle(lines.relay);
    CloseHandle(lines.pipe);
    CloseHandle(lines.console);
    lines = ConsoleLines{};
}
