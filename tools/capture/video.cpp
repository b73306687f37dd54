// video: the show as raw RGBA frames piped into ffmpeg, which encodes H.264 and muxes in the
// music from its first sample, so that frame n (at show time floor(n * 1000 / fps)) plays
// exactly n / fps seconds into the music. The file appears under its name only when whole.
#include <GL/gl.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/offscreen.h"
#include "resources/data_files.h"
#include "resources/data_root.h"
#include "tools/capture/commands.h"
#include "tools/capture/draw_offscreen.h"
#include "tools/capture/ffmpeg_pipe.h"
#include "tools/capture/interrupt_cleanup.h"
#include "tools/capture/output_file.h"
#include "tools/capture/picture.h"
#include "tools/capture/progress.h"
#include "tools/capture/show_stepper.h"

namespace {

std::vector<std::string> ffmpegArgs(const CaptureArgs& args, uint64_t frameCount,
                                    const std::string& outputPath) {
    char size[32], rate[16], duration[32];
    std::snprintf(size, sizeof size, "%dx%d", capturedWidth(args), capturedHeight(args));
    std::snprintf(rate, sizeof rate, "%d", args.fps);
    std::snprintf(duration, sizeof duration, "%.6f", static_cast<double>(frameCount) / args.fps);
    // To YUV with the BT.709 matrix the file is tagged with, so that players of every picture
    // size show the same colours.
    const char* const filters = "scale=out_color_matrix=bt709:out_range=tv,format=yuv420p";
    // Chosen by SSIM against a lossless encode of the same frames: the flythrough's unfiltered
    // textures shimmer like noise, and superfast at crf 17 keeps it at 0.98 or more with a
    // quarter less encoding time than veryfast at crf 18, which fell to 0.974.
    return {"-hide_banner", "-loglevel", "error", "-nostdin", "-y",
            "-f", "rawvideo", "-pix_fmt", "rgba", "-s", size, "-framerate", rate, "-i", "pipe:0",
            "-i", dataFilePath(musicMp3),
            "-map", "0:v:0", "-map", "1:a:0",
            "-vf", filters, "-c:v", "libx264", "-profile:v", "high", "-preset", "superfast",
            "-crf", "17",
            "-colorspace", "bt709", "-color_primaries", "bt709", "-color_trc", "bt709",
            "-color_range", "tv",
            "-c:a", "aac", "-b:a", "192k", "-ar", "48000",
            "-t", duration, "-movflags", "+faststart", "-f", "mp4", outputPath};
}

// Draws and sends every frame, one frame behind: frame n is drawn and set rasterising before
// frame n - 1, already copied into a pixel buffer, is taken, filtered and piped, so that the
// driver's threads, this one and ffmpeg work at once. 1 on success; 0, after saying why, when
// either stopped early.
int streamFrames(FfmpegPipe& ffmpeg, const CaptureArgs& args, uint64_t frameCount) {
    std::vector<unsigned char> drawn(static_cast<size_t>(offscreenPictureWidth()) *
                                     offscreenPictureHeight() * 4);
    std::vector<unsigned char> scratch;
    const size_t frameBytes = static_cast<size_t>(capturedWidth(args)) * capturedHeight(args) * 4;
    for (uint64_t n = 0; n <= frameCount; ++n) {
        if (n < frameCount) {
            const uint32_t showMs = showScheduleMs(n, args.fps);
            if (!stepShowTo(showMs)) {
                endProgressLine();
                std::fprintf(stderr, "vellmora-capture: the show ended before %u ms\n", showMs);
                return 0;
            }
            glFlush();
        }
        if (n > 0) {
            offscreenTakeRead(drawn.data());
            if (!writeFfmpeg(ffmpeg, capturedPicture(args, drawn.data(), scratch), frameBytes)) {
                endProgressLine();
                std::fprintf(stderr, "vellmora-capture: ffmpeg stopped taking frames\n");
                return 0;
            }
            reportProgress(n, showScheduleMs(n - 1, args.fps));
        }
        if (n < frameCount) offscreenQueueRead();
    }
    return 1;
}

}  // namespace

int runVideo(const CaptureArgs& args) {
    std::string error;
    struct stat music;
    if (stat(dataFilePath(musicMp3).c_str(), &music) != 0 || !S_ISREG(music.st_mode)) {
        std::fprintf(stderr, "vellmora-capture: cannot read %s, the video's sound track\n",
                     dataFilePath(musicMp3).c_str());
        return 1;
    }
    const uint32_t untilMs = args.untilMs ? args.untilMs : showLengthMs();
    // Frames n with floor(n * 1000 / fps) < untilMs.
    const uint64_t frameCount = (static_cast<uint64_t>(untilMs) * args.fps + 999) / 1000;
    const std::string partialPath = args.output + ".partial";
    if (!prepareOutputFile(args.output, partialPath, args.force)) return 1;

    FfmpegPipe ffmpeg;
    if (!openFfmpeg(ffmpegArgs(args, frameCount, partialPath), ffmpeg, error)) {
        std::fprintf(stderr, "vellmora-capture: %s\n", error.c_str());
        return 1;
    }
    cleanUpOnInterrupt(partialPath);
    stopOnInterrupt(ffmpeg.pid, SIGKILL);
    startProgress(frameCount);
    int ok = drawOffscreen(capturedDrawScale(args),
                           [&] { return streamFrames(ffmpeg, args, frameCount); });
    const int ffmpegOk = closeFfmpeg(ffmpeg, error);
    stopCleaningUpOnInterrupt();
    if (!ffmpegOk) {
        std::fprintf(stderr, "vellmora-capture: %s\n", error.c_str());
        ok = 0;
    }
    if (ok && std::rename(partialPath.c_str(), args.output.c_str()) != 0) {
        std::perror(("vellmora-capture: " + args.output).c_str());
        ok = 0;
    }
    if (!ok) {
        std::remove(partialPath.c_str());
        return 1;
    }
    std::printf("%s: %dx%d, %llu frames at %d fps (%.3f s), %s, made in %s\n",
                args.output.c_str(), capturedWidth(args), capturedHeight(args),
                static_cast<unsigned long long>(frameCount),
                args.fps, static_cast<double>(frameCount) / args.fps,
                fileSizeText(args.output).c_str(), durationText(progressSeconds()).c_str());
    return 0;
}
