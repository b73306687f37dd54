#pragma once
// The page's side of the web host (platform/web/page.js, window.vellmoraPage): the dialogs, the
// end screen, the test hooks' results and the Web Audio output, which only the page can reach.
#include <cstdint>

// What the page's Web Audio output reports of the music.
struct MusicOutput {
    int ended;              // the music has played to its end, or the output was closed
    double rate;            // the output's frames per second
    double heardSeconds;    // the music's time at the sample the device plays at heardAtMs
                            // (getOutputTimestamp's contextTime, from the music's start)...
    double heardAtMs;       // ...on the page's clock (performanceTime); 0 while none is known
    double latencySeconds;  // how long the output holds what it has taken (outputLatency)
};

enum class PageMusic {
    Started,   // the music plays from now
    NoStream,  // music.mp3 could not be fetched or decoded
    NoOutput,  // the browser gives no Web Audio output
};

// Starts the music the page has fetched and decoded; called within the viewer's click.
PageMusic pageStartMusic();
MusicOutput pageMusicOutput();

// The page's clock in milliseconds (performance.now()).
double pageNowMs();
// The present animation frame's time on the page's clock; 0 when the page has none.
double pageFrameTimeMs();

// A message on the console (console.error).
void pagePrintError(const char* text);
// The show is over: the music is closed and full screen left; the end screen, the failure
// dialog with this text, or the latest message on the console as the load-failure line.
void pageShowEnd();
void pageShowFailure(const char* text);
void pageShowLoadFailure();

// A live frame has been drawn (window.vellmoraStats).
void pageFrameShown();
// The fixed schedule's results: a frame read back (RGBA, top row first), a part's frame times,
// and the end of the run.
void pageFrameRead(uint32_t showMs, const unsigned char* rgba, int bytes);
void pageBenchPart(const char* name, const double* frameMs, int frames);
void pageScheduleDone();
