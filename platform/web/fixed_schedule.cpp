// The page's test modes (?at= and ?bench): the show on the capture tool's fixed schedule
// (tools/capture/show_stepper), at 640 x 480, drawn as the offscreen host draws it, into the
// same picture framebuffer of RGBA8 colour and 16-bit depth, and shown on the canvas as it goes. The steps
// run in slices of each animation frame so that the page stays alive while they run.
#include <GLES3/gl3.h>
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/shared/picture_framebuffer.h"
#include "platform/show_services.h"
#include "platform/web/page.h"
#include "platform/web/web_show.h"
#include "sequencer/frame_step.h"
#include "sequencer/part_table.h"
#include "tools/capture/show_stepper.h"

namespace {

constexpr int scheduleFps = 60;
// Steps run within one animation frame for this long at most.
constexpr double sliceMs = 40;
constexpr int pictureBytes = pictureWidth * pictureHeight * 4;

struct Schedule {
    PictureFramebuffer picture;
    std::vector<uint32_t> times;  // ascending
    size_t nextTime;
    uint64_t n;  // the next frame of the schedule
    std::vector<double> frameMs[partCount];
};

Schedule schedule;

// The picture onto the canvas, which shows it once the animation frame ends.
void showPicture() {
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, pictureWidth, pictureHeight, 0, 0, pictureWidth, pictureHeight,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, schedule.picture.framebuffer);
}

// RGBA, top row first, as the capture tool's frames.
void readPicture(std::vector<unsigned char>& rgba) {
    glReadPixels(0, 0, pictureWidth, pictureHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    constexpr int rowBytes = pictureWidth * 4;
    std::vector<unsigned char> row(rowBytes);
    for (int y = 0; y < pictureHeight / 2; ++y) {
        unsigned char* top = rgba.data() + y * rowBytes;
        unsigned char* bottom = rgba.data() + (pictureHeight - 1 - y) * rowBytes;
        std::copy(top, top + rowBytes, row.begin());
        std::copy(bottom, bottom + rowBytes, top);
        std::copy(row.begin(), row.end(), bottom);
    }
}

void finish() {
    stopShow();
    pageScheduleDone();
}

// As the capture tool's frames command: the scheduled frames before each time, then that time,
// read back. A time between two scheduled frames matches the capture tool's frame when it is
// the only one asked, or the last.
void drawTimesSlice() {
    const double sliceStart = pageNowMs();
    std::vector<unsigned char> rgba(pictureBytes);
    while (pageNowMs() - sliceStart < sliceMs) {
        if (schedule.nextTime == schedule.times.size()) return finish();
        const uint32_t showMs = schedule.times[schedule.nextTime];
        const uint32_t scheduledMs = showScheduleMs(schedule.n, scheduleFps);
        if (scheduledMs < showMs) {
            ++schedule.n;
            if (!stepShowTo(scheduledMs)) return finish();
            continue;
        }
        if (scheduledMs == showMs) ++schedule.n;
        if (!stepShowTo(showMs)) {
            pagePrintError("vellmora: the show ends before the time asked\n");
            return finish();
        }
        readPicture(rgba);
        pageFrameRead(showMs, rgba.data(), pictureBytes);
        ++schedule.nextTime;
        showPicture();
    }
    showPicture();
}

// As the capture tool's bench: each frame that reaches its scheduled time, timed until it is
// finished and a pixel read back; a part's first frame, which runs its init, is not one of them.
void benchSlice() {
    const double sliceStart = pageNowMs();
    unsigned char pixel[4];
    while (pageNowMs() - sliceStart < sliceMs) {
        const double start = pageNowMs();
        const ShowStep step = stepShowTowards(showScheduleMs(schedule.n, scheduleFps));
        glFinish();
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        if (step == ShowStep::Over) {
            for (int row = 0; row < partCount; ++row) {
                pageBenchPart(partTable[row].name, schedule.frameMs[row].data(),
                              static_cast<int>(schedule.frameMs[row].size()));
            }
            return finish();
        }
        if (step == ShowStep::Reached) {
            schedule.frameMs[currentPart].push_back(pageNowMs() - start);
            ++schedule.n;
        }
    }
    showPicture();
}

int openSchedule() {
    if (openShowContext() && createPictureFramebuffer(GL_RGBA8, pictureWidth, pictureHeight,
                                                          &schedule.picture)) return 1;
    pageShowFailure("Unable to assign Open GL to the window.");
    return 0;
}

}  // namespace

// ?at=MS[,MS...]: the times, digits and commas.
extern "C" EMSCRIPTEN_KEEPALIVE void vellmoraDrawAt(const char* times) {
    for (const char* at = times; *at;) {
        char* end;
        const unsigned long showMs = std::strtoul(at, &end, 10);
        if (end == at) break;
        schedule.times.push_back(static_cast<uint32_t>(showMs));
        at = *end == ',' ? end + 1 : end;
    }
    std::sort(schedule.times.begin(), schedule.times.end());
    if (openSchedule()) runShow(drawTimesSlice);
}

// ?bench: the whole show.
extern "C" EMSCRIPTEN_KEEPALIVE void vellmoraBench() {
    if (openSchedule()) runShow(benchSlice);
}
