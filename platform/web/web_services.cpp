// The show's services in the browser, beside the clock (web_clock.cpp): Escape from the page's
// key events, the canvas's backing store as the picture, the console for messages, and the data
// in Emscripten's file system, where the package the page preloads puts it at /data.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/shared/formatted_text.h"
#include "platform/shared/load_failure.h"
#include "platform/show_services.h"
#include "platform/web/page.h"
#include "platform/web/web_show.h"

namespace {

struct EscapeKey {
    int down;
    int pressed;  // since the previous poll
};

EscapeKey escape;

EM_BOOL noteKey(int eventType, const EmscriptenKeyboardEvent* event, void*) {
    if (std::strcmp(event->key, "Escape") != 0) return EM_FALSE;
    escape.down = eventType == EMSCRIPTEN_EVENT_KEYDOWN;
    escape.pressed |= escape.down;
    return EM_TRUE;
}

}  // namespace

void watchEscape() {
    escape = EscapeKey{};
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, noteKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, noteKey);
}

int platformEscapePressed() {
    const int seen = escape.down || escape.pressed;
    escape.pressed = 0;
    return seen;
}

void platformPictureSize(int* width, int* height) {
    emscripten_get_canvas_element_size(showCanvas, width, height);
}

// The data lies at /data, the file system's working directory holds it: no executable folder.
std::string platformExecutableFolder() { return {}; }

const char* platformProgramName() { return "vellmora"; }

void platformPrintError(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const std::string text = formattedText(format, arguments);
    va_end(arguments);
    pagePrintError(text.c_str());
}

// The page stays, but the show ends here: nothing of it runs again.
void platformExitOnLoadFailure(const char* path, const char* reason) {
    printLoadFailure(path, reason);
    stopShow();
    pageShowLoadFailure();
    emscripten_exit_with_live_runtime();
}
