// video: the show as raw RGB frames piped into ffmpeg, which encodes H.264 and muxes in the
// music from its first sample, so that frame n (at show time floor(n * 1000 / fps)) plays
// exactly n / fps seconds into the music. The file appears under its name only when whole.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/offscreen.h"
#include "resources/data_root.h"
#include "tools/capture/commands.h"
#include "tools/capture/ffmpeg_pipe.h"
#include "tools/capture/output_file.h"
#include "tools/capture/progress.h"
#include "tools/capture/show_stepper.h"

namespace {

constexpr const char* musicName = "data/music.mp3";

// For the handler that cleans up an interrupted run: ffmpeg is stopped first, so that it
// cannot finish the file after it was removed.
char partialPathForSignals[4096];
pid_t ffmpegForSignals = -1;

void removePartialAndDie(int signal) {
    endProgressLine();
    kill(ffmpegForSignals, SIGKILL);
    waitpid(ffmpegForSignals, nullptr, 0);
    unlink(partialPathForSignals);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void cleanUpOnInterrupt(const FfmpegPipe& ffmpeg, const std::string& partialPath) {
    std::snprintf(partialPathForSignals, sizeof partialPathForSignals, "%s", partialPath.c_str());
    ffmpegForSignals = ffmpeg.pid;
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, removePartialAndDie);
}

// Once ffmpeg has been waited for, its process id may name another process.
void stopCleaningUpOnInterrupt() {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, SIG_DFL);
}

// Until the picture is drawn at its size, --scale enlarges it as --pixels does.
int enlargement(const CaptureArgs& args) { return args.scale * args.pixels; }

std::vector<std::string> ffmpegArgs(const CaptureArgs& args, uint64_t frameCount,
                                    const std::string& outputPath) {
    char size[32], rate[16], duration[32], filters[160];
    std::snprintf(size, sizeof size, "%dx%d", offscreenWidth, offscreenHeight);
    std::snprintf(rate, sizeof rate, "%d", args.fps);
    std::snprintf(duration, sizeof duration, "%.6f", static_cast<double>(frameCount) / args.fps);
    // Enlarged by whole pixels, keeping the show's hard edges; then to YUV with the BT.709
    // matrix the file is tagged with, so players of every picture size show the same colours.
    std::snprintf(filters, sizeof filters,
                  "scale=%d:%d:flags=neighbor,scale=out_color_matrix=bt709:out_range=tv,"
                  "format=yuv420p",
                  offscreenWidth * enlargement(args), offscreenHeight * enlargement(args));
    // crf 18 looks like the show; the veryfast preset keeps the encoder from taking more time
    // than drawing on a two-core machine.
    return {"-hide_banner", "-loglevel", "error", "-nostdin", "-y",
            "-f", "rawvideo", "-pix_fmt", "rgb24", "-s", size, "-framerate", rate, "-i", "pipe:0",
            "-i", dataFilePath(musicName),
            "-map", "0:v:0", "-map", "1:a:0",
            "-vf", filters, "-c:v", "libx264", "-preset", "veryfast", "-crf", "18",
            "-colorspace", "bt709", "-color_primaries", "bt709", "-color_trc", "bt709",
            "-color_range", "tv",
            "-c:a", "aac", "-b:a", "192k",
            "-t", duration, "-movflags", "+faststart", "-f", "mp4", outputPath};
}

// RGBA top row first to packed RGB.
void toRgb(const std::vector<unsigned char>& rgba, std::vector<unsigned char>& rgb) {
    for (size_t i = 0, j = 0; i < rgba.size(); i += 4, j += 3) {
        rgb[j + 0] = rgba[i + 0];
        rgb[j + 1] = rgba[i + 1];
        rgb[j + 2] = rgba[i + 2];
    }
}

// Draws and sends every frame. 1 on success; 0, after saying why, when either stopped early.
int streamFrames(FfmpegPipe& ffmpeg, uint64_t frameCount, int fps) {
    std::vector<unsigned char> rgba(static_cast<size_t>(offscreenWidth) * offscreenHeight * 4);
    std::vector<unsigned char> rgb(static_cast<size_t>(offscreenWidth) * offscreenHeight * 3);
    for (uint64_t n = 0; n < frameCount; ++n) {
        const uint32_t showMs = showScheduleMs(n, fps);
        if (!stepShowTo(showMs)) {
            endProgressLine();
            std::fprintf(stderr, "vellmora-capture: the show ended before %u ms\n", showMs);
            return 0;
        }
        offscreenReadPixels(rgba.data());
        toRgb(rgba, rgb);
        if (!writeFfmpeg(ffmpeg, rgb.data(), rgb.size())) {
            endProgressLine();
            std::fprintf(stderr, "vellmora-capture: ffmpeg stopped taking frames\n");
            return 0;
        }
        reportProgress(n + 1, showMs);
    }
    return 1;
}

}  // namespace

int runVideo(const CaptureArgs& args) {
    struct stat music;
    if (stat(dataFilePath(musicName).c_str(), &music) != 0 || !S_ISREG(music.st_mode)) {
        std::fprintf(stderr, "vellmora-capture: cannot read %s, the video's sound track\n",
                     dataFilePath(musicName).c_str());
        return 1;
    }
    const uint32_t untilMs = args.untilMs ? args.untilMs : showLengthMs();
    // Frames n with floor(n * 1000 / fps) < untilMs.
    const uint64_t frameCount = (static_cast<uint64_t>(untilMs) * args.fps + 999) / 1000;
    const std::string partialPath = args.output + ".partial";
    if (!prepareOutputFile(args.output, partialPath, args.force)) return 1;

    FfmpegPipe ffmpeg;
    std::string error;
    if (!openFfmpeg(ffmpegArgs(args, frameCount, partialPath), ffmpeg, error)) {
        std::fprintf(stderr, "vellmora-capture: %s\n", error.c_str());
        return 1;
    }
    cleanUpOnInterrupt(ffmpeg, partialPath);
    startProgress(frameCount);
    int ok = offscreenOpen();
    if (!ok) {
        std::fprintf(stderr, "vellmora-capture: no offscreen OpenGL context (EGL surfaceless)\n");
    }
    if (ok) ok = streamFrames(ffmpeg, frameCount, args.fps);
    offscreenClose();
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
                args.output.c_str(), offscreenWidth * enlargement(args),
                offscreenHeight * enlargement(args), static_cast<unsigned long long>(frameCount),
                args.fps, static_cast<double>(frameCount) / args.fps,
                fileSizeText(args.output).c_str(), durationText(progressSeconds()).c_str());
    return 0;
}
