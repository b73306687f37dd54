/*
 * Schedules and animates the orbit part's captions. A table gives each caption's start time, two
 * lines, their tops and their slide directions. drawOrbitCaption finds the caption whose window
 * holds the time and takes an opacity and a signed offset from the time since its start. It draws
 * both lines centred, offset in opposite directions. Starts are at least 5000 ms apart and windows
 * last 4000, so at most one caption is live at any moment.
 */
#include "parts/orbit/orbit_captions.h"

#include "platform/show_services.h"
#include "resources/font.h"

namespace {

// x of each line is 320 + direction x slide; y is its top edge.
struct OrbitCaption {
    uint32_t startMs;
    const char* firstLine;
    float firstY;
    float firstDirection;
    const char* secondLine;
    float secondY;
    float secondDirection;
};

const OrbitCaption orbitCaptions[8] = {
    { 2000, "We started in 1991",       215,  1, "With Fjordcon...,",             240, -1},
    {12000, "In 2006 we came",          215, -1, "to Stormvale,",                 240,  1},
    {22000, "We have been a",           215,  1, "Part of Stormvale since!,",     240, -1},
    {32000, "Stormvale...we love you!", 425, -1, "Lets mary with children,",      450,  1},
    {37000, "Ohhh.. wait.. we can't!",  425,  1, "too many love you all ready..", 450, -1},
    {42000, "Why do a DEMO?",           425, -1, "For the love of Stormvale,",    450,  1},
    {47000, "Never seen Sweden?",       425,  1, "Or the lovely city?,",          450, -1},
    {52000, "Lets take a trip outside", 425, -1, "and into the woods.",           450,  1},
};

// Windows end at d = 3999, so the draw path never reaches d = 4000, where opacity would already be
// 0.
constexpr uint32_t captionLastMs = 3999;  // of a caption's own time
constexpr float screenCentreX = pictureWidth / 2;

}  // namespace

float orbitCaptionAlpha(uint32_t d) {
    // Past the window, a caller passing a large d gets invisible and unshifted text.
    if (d > 4000) return 0;
    // Example: d = 500 gives opacity 0.5.
    if (d < 1000) return static_cast<float>(d) * 0.001f;
    if (d <= 3000) return 1;
    return static_cast<float>(4000 - d) * 0.001f;
}

float orbitCaptionSlide(uint32_t d) {
    if (d > 4000) return 0;
    // Signed: the line comes in from the far side of its resting place.
    if (d < 1000) return (static_cast<float>(d) - 1000) * 0.04f;
    if (d <= 3000) return 0;
    // Example: d = 3500 gives 20; the line keeps moving the same way it came in.
    return static_cast<float>(d - 3000) * 0.04f;
}

void drawOrbitCaption(uint32_t elapsedMs) {
    for (const OrbitCaption& caption : orbitCaptions) {
        // start is compared before subtracting, because the unsigned difference would wrap around
        // for times before a caption's start.
        if (elapsedMs < caption.startMs || elapsedMs - caption.startMs > captionLastMs) continue;
        const uint32_t d = elapsedMs - caption.startMs;
        const float alpha = orbitCaptionAlpha(d);
        const float slide = orbitCaptionSlide(d);
        // Example: at d = 500 with direction 1 the first line sits 20 pixels left of centre and
        // the second, with direction −1, 20 pixels right; both reach centre at d = 1000.
        drawText(screenCentreX + caption.firstDirection * slide, caption.firstY,
                 caption.firstLine, alpha);
        drawText(screenCentreX + caption.secondDirection * slide, caption.secondY,
                 caption.secondLine, alpha);
        // Returns after the first match; since windows never overlap, no later caption could match
        // anyway.
        return;
    }
}
