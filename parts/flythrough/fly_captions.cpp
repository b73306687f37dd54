/*
 * Draws at most one caption per frame. It takes the first caption whose 5000 ms window strictly
 * holds the time and draws it with the fade's opacity. Its x is the centre moved by the slide
 * times the caption's direction.
 */
#include "parts/flythrough/fly_captions.h"

#include "platform/show_services.h"
#include "resources/font.h"

namespace {

struct FlyCaption {
    uint32_t startMs;  // shown strictly between startMs and startMs + 5000
    float direction;   // +1: enters from the left and leaves to the right; -1 the other way
    const char* text;
};

constexpr uint32_t captionWindowMs = 5000;
constexpr float captionCentreX = pictureWidth / 2;
constexpr float captionTopY = 425.0f;

const FlyCaption flyCaptions[] = {
    { 2000,  1.0f, "Finally in Sweden...."                },
    { 9000, -1.0f, "Lets look around....outside the hall" },
    {16000,  1.0f, "Where is the snow ? "                 },
    {23000, -1.0f, "Danes lovvvvvvve Sweden!"             },
};

}  // namespace

float flyCaptionAlpha(uint32_t start, uint32_t now) {
    // Unsigned, so a time before start wraps to a huge d and falls to the last branch.
    const uint32_t d = now - start;
    if (d < 1000) return static_cast<float>(d) * 0.001f;
    // For example, d = 4500 gives an opacity of (5000 - 4500) x 0.001 = 0.5.
    if (d <= 4000) return 1.0f;
    return (5000.0f - static_cast<float>(d)) * 0.001f;
}

// Signed arithmetic throughout: the entry slide is negative.
float flyCaptionSlide(uint32_t d) {
    if (d > captionWindowMs) return 0.0f;
    // For example, d = 500 gives -20 pixels. A caption with direction -1 then sits 20 pixels right
    // of centre.
    if (d < 1000) return (static_cast<float>(d) - 1000.0f) * 0.04f;
    if (d <= 4000) return 0.0f;
    return (static_cast<float>(d) - 4000.0f) * 0.04f;
}

void drawFlyCaption(uint32_t ms) {
    for (const FlyCaption& caption : flyCaptions) {
        // The strict comparisons exclude both ends of each window, where the opacity would be 0.
        if (ms <= caption.startMs || ms >= caption.startMs + captionWindowMs) continue;
        const float alpha = flyCaptionAlpha(caption.startMs, ms);
        const float slide = flyCaptionSlide(ms - caption.startMs);
        drawText(captionCentreX + caption.direction * slide, captionTopY, caption.text, alpha);
        // The windows 2000 to 7000, 9000 to 14000, 16000 to 21000 and 23000 to 28000 do not
        // overlap, so the first match is the only one.
        return;
    }
}
