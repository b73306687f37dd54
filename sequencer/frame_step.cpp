#include "sequencer/frame_step.h"

#include "platform/show_services.h"
#include "sequencer/part_table.h"
#include "views/views.h"

const DemoPart* playedParts = partTable;
int currentPart = 0;
int partStarted = 0;
uint32_t showStartMs = 0;
uint32_t partStartMs = 0;

namespace {

constexpr uint32_t fadeMs = 2000;
constexpr float fadePerMs = 0.0005f;

// The overlay over the first and last two seconds; a frame later than the part's end passes
// an alpha above 1, which the pipeline clamps to black.
void drawPartFade(uint32_t t, uint32_t durationMs) {
    if (t >= durationMs - fadeMs) {
        drawFade(static_cast<float>(t - (durationMs - fadeMs)) * fadePerMs);
    } else if (t < fadeMs) {
        drawFade(static_cast<float>(fadeMs - t) * fadePerMs);
    }
}

}  // namespace

uint32_t partElapsedMs() { return platformMilliseconds() - partStartMs; }

int frameStep() {
    const DemoPart& part = playedParts[currentPart];
    if (!partStarted) {
        part.init();
        // The show's time begins once the first part has loaded. Every later part starts at
        // its place in the show's schedule, not when it got its first frame: neither its
        // loading nor the frame that crossed the boundary may put the picture behind the music.
        if (currentPart == 0) showStartMs = platformMilliseconds();
        partStartMs = showStartMs + partStartShowMs(currentPart);
        partStarted = 1;
    }

    const uint32_t t = partElapsedMs();
    part.draw(t);
    drawPartFade(t, part.durationMs);

    // A fresh reading: a frame that began before the end but finished after it still ends it.
    if (partElapsedMs() >= part.durationMs) {
        part.teardown();
        ++currentPart;
        partStarted = 0;
    }

    if (currentPart != partCount && !platformEscapePressed()) return 0;

    if (partStarted) {
        playedParts[currentPart].teardown();
        // The font lives from the first part to the credits' teardown; a stop releases it too.
        if (currentPart != creditsRow) playedParts[creditsRow].teardown();
    }
    return 1;
}
