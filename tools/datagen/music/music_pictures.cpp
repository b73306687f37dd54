// vellmora-music-pictures MUSIC.mp3 DIR: writes DIR/spectrogram.png and DIR/loudness.png, ten
// pixels per second of the music, with the piece's section starts and the point of silence
// marked, to judge the piece by eye. The spectrum is ffmpeg's; the curve is ffmpeg's ebur128
// meter (momentary and short-term loudness), drawn here.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/datagen/music/ffmpeg_measure.h"
#include "tools/datagen/music/score.h"

namespace {

const char* const font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int pixelsPerSecond = 10;
constexpr int spectrumHeight = 400;
constexpr int curveHeight = 300;
constexpr double curveFloorLufs = -60.0;  // the curve's bottom edge; its top edge is 0 LUFS
constexpr double targetLufs = -14.0;

struct Mark {
    double seconds;
    std::string label;
};

struct Rgb {
    unsigned char r, g, b;
};

std::vector<Mark> pieceMarks(const Score& score) {
    std::vector<Mark> marks;
    for (const Section& section : score.sections) marks.push_back({section.startSeconds, section.name});
    marks.push_back({score.silentFromSeconds, "silence"});
    return marks;
}

// ffmpeg filters that draw each mark as a white line with its label at the top, to the right of
// the line where it fits, else to the left.
std::string markFilters(const std::vector<Mark>& marks) {
    std::string filters;
    for (const Mark& mark : marks) {
        const int x = static_cast<int>(std::lround(mark.seconds * pixelsPerSecond));
        filters += ",drawbox=x=" + std::to_string(x) + ":y=0:w=2:h=ih:color=white@0.9:t=fill";
        filters += ",drawtext=fontfile=" + std::string(font) + ":text='" + mark.label +
                   "':x=if(gt(" + std::to_string(x + 5) + "+tw\\,w)\\," + std::to_string(x - 5) +
                   "-tw\\," + std::to_string(x + 5) + "):y=5:fontsize=15:fontcolor=white";
    }
    return filters;
}

int convert(const std::string& input, const std::string& filters, const std::filesystem::path& png) {
    std::string log;
    if (runFfmpeg("-y " + input + " -lavfi " + shellQuoted(filters) + " -frames:v 1 " +
                      shellQuoted(png.string()),
                  log) != 0) {
        std::fprintf(stderr, "%s\n", log.c_str());
        return 0;
    }
    return 1;
}

int curveY(double lufs) {
    const double clamped = std::fmax(curveFloorLufs, std::fmin(0.0, lufs));
    return static_cast<int>(std::lround(clamped / curveFloorLufs * (curveHeight - 1)));
}

void plot(std::vector<Rgb>& image, int width, int x, int y, Rgb colour) {
    if (x >= 0 && x < width && y >= 0 && y < curveHeight) image[y * width + x] = colour;
}

// Joins consecutive readings with vertical runs, so that steep changes stay visible.
void drawCurve(std::vector<Rgb>& image, int width, const std::vector<LoudnessReading>& readings,
               double LoudnessReading::*value, Rgb colour) {
    int lastY = -1;
    for (const LoudnessReading& reading : readings) {
        const int x = static_cast<int>(std::lround(reading.seconds * pixelsPerSecond));
        const int y = curveY(reading.*value);
        const int from = lastY < 0 ? y : std::min(y, lastY);
        const int to = lastY < 0 ? y : std::max(y, lastY);
        for (int yy = from; yy <= to; ++yy) plot(image, width, x, yy, colour);
        lastY = y;
    }
}

int writeLoudnessCurve(const std::string& input, int width, const std::vector<Mark>& marks,
                       const std::filesystem::path& png) {
    std::vector<LoudnessReading> readings;
    if (!measureLoudnessCurve(input, readings)) return 0;
    std::vector<Rgb> image(static_cast<size_t>(width) * curveHeight, Rgb{16, 16, 24});
    for (int lufs = -10; lufs > curveFloorLufs; lufs -= 10) {
        for (int x = 0; x < width; ++x) plot(image, width, x, curveY(lufs), Rgb{60, 60, 72});
    }
    for (int x = 0; x < width; x += 2) plot(image, width, x, curveY(targetLufs), Rgb{60, 200, 90});
    drawCurve(image, width, readings, &LoudnessReading::momentaryLufs, Rgb{90, 140, 230});
    drawCurve(image, width, readings, &LoudnessReading::shortTermLufs, Rgb{255, 170, 40});

    const std::filesystem::path ppm = png.string() + ".ppm";
    {
        std::ofstream out(ppm, std::ios::binary);
        out << "P6\n" << width << " " << curveHeight << "\n255\n";
        out.write(reinterpret_cast<const char*>(image.data()),
                  static_cast<std::streamsize>(image.size() * sizeof(Rgb)));
    }
    std::string legend = "null";
    const char* texts[][2] = {{"-14 LUFS", "60,200,90"}, {"short-term (3 s)", "255,170,40"},
                              {"momentary (400 ms)", "90,140,230"}};
    int y = curveHeight - 20;
    for (const auto& text : texts) {
        int r = 0, g = 0, b = 0;
        std::sscanf(text[1], "%d,%d,%d", &r, &g, &b);
        char colour[16];
        std::snprintf(colour, sizeof colour, "0x%02X%02X%02X", r, g, b);
        legend += ",drawtext=fontfile=" + std::string(font) + ":text='" + text[0] + "':x=" +
                  std::to_string(width * 7 / 10) + ":y=" + std::to_string(y) +
                  ":fontsize=14:fontcolor=" + colour;
        y -= 18;
    }
    const int converted = convert("-i " + shellQuoted(ppm.string()), legend + markFilters(marks), png);
    std::filesystem::remove(ppm);
    return converted;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: vellmora-music-pictures MUSIC.mp3 DIR\n");
        return 2;
    }
    const Score& score = pieceScore();
    const std::vector<Mark> marks = pieceMarks(score);
    const int width = static_cast<int>(std::lround(score.lengthSeconds * pixelsPerSecond));
    const std::filesystem::path dir = argv[2];
    std::filesystem::create_directories(dir);
    const std::string input = "-i " + shellQuoted(argv[1]);

    const std::string spectrum = "showspectrumpic=s=" + std::to_string(width) + "x" +
                                 std::to_string(spectrumHeight) +
                                 ":legend=0:scale=log:fscale=log:color=intensity";
    if (!convert(input, spectrum + markFilters(marks), dir / "spectrogram.png") ||
        !writeLoudnessCurve(input, width, marks, dir / "loudness.png")) {
        return 1;
    }
    std::printf("vellmora-music-pictures: %s, %s\n", (dir / "spectrogram.png").c_str(),
                (dir / "loudness.png").c_str());
    return 0;
}
