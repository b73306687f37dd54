/*
 * Passes each page call across to window.vellmoraPage in JavaScript through EM_JS. Strings cross
 * with UTF8ToString, and arrays are copied out of the module's heap with slice, so the page keeps
 * its own copy after the C++ buffer is reused. The music output comes back as a row of doubles
 * that the enum below indexes.
 */
#include "platform/web/page.h"

#include <emscripten/emscripten.h>

namespace {

// Each call hands over to window.vellmoraPage, which page.js defines before the module loads.
EM_JS(int, startMusicJs, (), { return vellmoraPage.startMusic(); });
// reading >> 3 turns a byte address into an index in HEAPF64, at 8 bytes a double. The page's
// array is copied over reading, which must hold musicOutputFigures values in the enum's order.
EM_JS(void, musicOutputJs, (double* reading), {
    const output = vellmoraPage.musicOutput();
    HEAPF64.set(output, reading >> 3);
});
EM_JS(void, printErrorJs, (const char* text), { vellmoraPage.printError(UTF8ToString(text)); });
EM_JS(void, showEndJs, (), { vellmoraPage.showEnd(); });
EM_JS(void, showFailureJs, (const char* text), { vellmoraPage.showFailure(UTF8ToString(text)); });
EM_JS(void, showLoadFailureJs, (), { vellmoraPage.showLoadFailure(); });
EM_JS(double, frameTimeJs, (), { return vellmoraPage.frameTime(); });
EM_JS(void, frameShownJs, (), { vellmoraPage.frameShown(); });
// A uint32_t arrives in JavaScript as a signed 32-bit number, so a time of 2^31 ms or more would
// be negative; >>> 0 makes it unsigned again.
EM_JS(void, frameReadJs, (uint32_t showMs, const unsigned char* rgba, int bytes), {
    vellmoraPage.frameRead(showMs >>> 0, HEAPU8.slice(rgba, rgba + bytes));
});
// As with the music figures, frameMs >> 3 is the first double's index, and frames doubles are
// copied from there.
EM_JS(void, benchPartJs, (const char* name, const double* frameMs, int frames), {
    vellmoraPage.benchPart(UTF8ToString(name), HEAPF64.slice(frameMs >> 3, (frameMs >> 3) + frames));
});
EM_JS(void, scheduleDoneJs, (), { vellmoraPage.scheduleDone(); });

// The order in which musicOutput() gives its figures.
enum { endedAt, rateAt, heardSecondsAt, heardAtMsAt, latencyAt, musicOutputFigures };

}  // namespace

// The page answers with a number: above 0 is Started, 0 is NoStream, and below 0 (for example -1)
// is NoOutput.
PageMusic pageStartMusic() {
    const int started = startMusicJs();
    return started > 0 ? PageMusic::Started : started == 0 ? PageMusic::NoStream : PageMusic::NoOutput;
}

MusicOutput pageMusicOutput() {
    // Five doubles, one for each figure before musicOutputFigures in the enum.
    double reading[musicOutputFigures];
    musicOutputJs(reading);
    // ended arrives as a double; any non-zero value becomes true.
    return {reading[endedAt] != 0, reading[rateAt], reading[heardSecondsAt], reading[heardAtMsAt],
            reading[latencyAt]};
}

double pageNowMs() { return emscripten_get_now(); }
double pageFrameTimeMs() { return frameTimeJs(); }

void pagePrintError(const char* text) { printErrorJs(text); }
void pageShowEnd() { showEndJs(); }
void pageShowFailure(const char* text) { showFailureJs(text); }
void pageShowLoadFailure() { showLoadFailureJs(); }
void pageFrameShown() { frameShownJs(); }

void pageFrameRead(uint32_t showMs, const unsigned char* rgba, int bytes) {
    frameReadJs(showMs, rgba, bytes);
}

void pageBenchPart(const char* name, const double* frameMs, int frames) {
    benchPartJs(name, frameMs, frames);
}

void pageScheduleDone() { scheduleDoneJs(); }
