// The browser's entry: what app/main.cpp does, in its order, but driven by the page. The page
// asks the question; its click calls vellmoraPlay, which makes the rendering context, starts
// the music and runs one frameStep per animation frame until the show is over. A browser's
// page may not block, so the loop is the browser's own (emscripten_set_main_loop).
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include "platform/fixed_function/fixed_function.h"
#include "platform/web/page.h"
#include "platform/web/web_clock.h"
#include "platform/web/web_show.h"
#include "sequencer/frame_step.h"

namespace {

struct Show {
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context;
    int running;  // frames run
};

Show show;

void closeContext() {
    fixedFunctionClose();
    emscripten_webgl_make_context_current(0);
    emscripten_webgl_destroy_context(show.context);
    show.context = 0;
}

// One frame per animation frame; the frame that ends the show is shown too.
void liveFrame() {
    const int over = frameStep();
    webClockFrameShown();
    pageFrameShown();
    if (!over) return;
    stopShow();
    pageShowEnd();
}

}  // namespace

int openShowContext() {
    // As the desktop's pixel format: RGB, no alpha, a depth buffer, no stencil, no multisampling.
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    show.context = emscripten_webgl_create_context(showCanvas, &attributes);
    if (show.context <= 0) return 0;
    if (emscripten_webgl_make_context_current(show.context) == EMSCRIPTEN_RESULT_SUCCESS &&
        fixedFunctionOpen()) {
        return 1;
    }
    emscripten_webgl_destroy_context(show.context);
    show.context = 0;
    return 0;
}

void runShow(void (*frame)()) {
    show.running = 1;
    emscripten_set_main_loop(frame, 0, 0);
}

void stopShow() {
    if (!show.running) return;
    emscripten_cancel_main_loop();
    closeContext();
    show.running = 0;
}

// The viewer has answered the question; the canvas has its size.
extern "C" EMSCRIPTEN_KEEPALIVE void vellmoraPlay() {
    if (!openShowContext()) {
        pageShowFailure("Unable to assign Open GL to the window.");
        return;
    }
    switch (pageStartMusic()) {
        case PageMusic::Started: break;
        case PageMusic::NoOutput:
            closeContext();
            pageShowFailure("Fail to initialize the sound system.");
            return;
        case PageMusic::NoStream:
            closeContext();
            pageShowFailure("Error creating file stream from disk.");
            return;
    }
    webClockStartMusic();
    watchEscape();
    runShow(liveFrame);
}

// The viewer has left full screen, which stops the show as Escape does.
extern "C" EMSCRIPTEN_KEEPALIVE void vellmoraStop() { stopShow(); }
