// vellmora-music-pictures MUSIC.mp3 DIR: writes pictures to judge the piece by eye.
// - DIR/spectrogram.png and DIR/loudness.png, ten pixels per second of the music, with the
//   piece's section starts and the point of silence marked. The spectrum is ffmpeg's; the curve
//   is ffmpeg's ebur128 meter (momentary and short-term loudness), drawn here.
// - DIR/phase.png: ffmpeg's vectorscope of each section, every sample of it (a vertical line is
//   mono, a horizontal one is out of phase, a round cloud is wide).
// - DIR/octaves.png: each section's level per octave from 125 Hz to 4 kHz against pink noise,
//   measured with ffmpeg's band-passes and astats, drawn here.
#include <algorithm>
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

// Runs ffmpeg with the given inputs, filters and output options, writing the picture to png.
int writePng(const std::string& arguments, const std::filesystem::path& png) {
    std::string log;
    if (runFfmpeg("-y " + arguments + " " + shellQuoted(png.string()), log) != 0) {
        std::fprintf(stderr, "%s\n", log.c_str());
        return 0;
    }
    return 1;
}

int convert(const std::string& input, const std::string& filters, const std::filesystem::path& png) {
    return writePng(input + " -lavfi " + shellQuoted(filters) + " -frames:v 1", png);
}

int curveY(double lufs) {
    const double clamped = std::fmax(curveFloorLufs, std::fmin(0.0, lufs));
    return static_cast<int>(std::lround(clamped / curveFloorLufs * (curveHeight - 1)));
}

void plot(std::vector<Rgb>& image, int width, int x, int y, Rgb colour) {
    const int height = static_cast<int>(image.size()) / width;
    if (x >= 0 && x < width && y >= 0 && y < height) image[y * width + x] = colour;
}

// Writes the image as a PNG, through ffmpeg and its filters (labels, for instance).
int writeImage(const std::vector<Rgb>& image, int width, const std::string& filters,
               const std::filesystem::path& png) {
    const std::filesystem::path ppm = png.string() + ".ppm";
    {
        std::ofstream out(ppm, std::ios::binary);
        out << "P6\n" << width << " " << image.size() / width << "\n255\n";
        out.write(reinterpret_cast<const char*>(image.data()),
                  static_cast<std::streamsize>(image.size() * sizeof(Rgb)));
    }
    const int converted = convert("-i " + shellQuoted(ppm.string()), filters, png);
    std::filesystem::remove(ppm);
    return converted;
}

std::string label(const std::string& text, int x, int y, const char* colour) {
    return ",drawtext=fontfile=" + std::string(font) + ":text='" + text + "':x=" +
           std::to_string(x) + ":y=" + std::to_string(y) + ":fontsize=14:fontcolor=" + colour;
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

    std::string legend = "null";
    const char* texts[][2] = {{"-14 LUFS", "60,200,90"}, {"short-term (3 s)", "255,170,40"},
                              {"momentary (400 ms)", "90,140,230"}};
    int y = curveHeight - 20;
    for (const auto& text : texts) {
        int r = 0, g = 0, b = 0;
        std::sscanf(text[1], "%d,%d,%d", &r, &g, &b);
        char colour[16];
        std::snprintf(colour, sizeof colour, "0x%02X%02X%02X", r, g, b);
        legend += label(text[0], width * 7 / 10, y, colour);
        y -= 18;
    }
    return writeImage(image, width, legend + markFilters(marks), png);
}

struct Stretch {
    std::string name;
    double fromSeconds;
    double toSeconds;
};

// The score's sections, the last one up to the final fade.
std::vector<Stretch> pieceStretches(const Score& score) {
    std::vector<Stretch> stretches;
    for (size_t s = 0; s < score.sections.size(); ++s) {
        const double to = s + 1 < score.sections.size() ? score.sections[s + 1].startSeconds
                                                        : score.fadeFromSeconds;
        stretches.push_back({score.sections[s].name, score.sections[s].startSeconds, to});
    }
    return stretches;
}

std::string window(const std::string& music, const Stretch& stretch) {
    return "-ss " + std::to_string(stretch.fromSeconds) + " -t " +
           std::to_string(stretch.toSeconds - stretch.fromSeconds) + " -i " + shellQuoted(music);
}

// One vectorscope per section side by side; each keeps every sample of its section (no fading)
// and the picture is the last frame, when the longest section has ended.
int writePhasePicture(const std::string& music, const std::vector<Stretch>& stretches,
                      const std::filesystem::path& png) {
    std::string inputs, graph, stack;
    for (size_t i = 0; i < stretches.size(); ++i) {
        const std::string n = std::to_string(i);
        inputs += window(music, stretches[i]) + " ";
        graph += "[" + n + ":a]avectorscope=s=300x300:draw=dot:scale=sqrt:zoom=1.5:rc=1:gc=4:bc=2:"
                 "ac=255:rf=0:gf=0:bf=0:af=0,format=rgb24" +
                 label(stretches[i].name, 8, 8, "white") + "[v" + n + "];";
        stack += "[v" + n + "]";
    }
    graph += stack + "hstack=inputs=" + std::to_string(stretches.size());
    return writePng(inputs + "-filter_complex " + shellQuoted(graph) + " -update 1", png);
}

// Bars of each section's octaves against pink noise, grouped by octave; 0 dB is pink's balance.
int writeOctavePicture(const std::string& music, const std::vector<Stretch>& stretches,
                       const std::filesystem::path& png) {
    const double centres[] = {125, 250, 500, 1000, 2000, 4000};
    const char* names[] = {"125", "250", "500", "1k", "2k", "4k"};
    const Rgb colours[] = {{200, 200, 200}, {255, 170, 40}, {90, 140, 230}, {60, 200, 90},
                           {230, 90, 160}, {240, 230, 80}};
    constexpr int width = 720, height = 360, groupWidth = 110, barWidth = 16, left = 50;
    constexpr double topDb = 15, bottomDb = -20;
    const auto yOf = [&](double db) {
        const double clamped = std::fmax(bottomDb, std::fmin(topDb, db));
        return static_cast<int>(std::lround((topDb - clamped) / (topDb - bottomDb) * (height - 40))) + 20;
    };
    std::vector<Rgb> image(static_cast<size_t>(width) * height, Rgb{16, 16, 24});
    for (int db = -20; db <= 15; db += 5) {
        const Rgb grid = db == 0 ? Rgb{160, 160, 170} : Rgb{60, 60, 72};
        for (int x = left; x < width; ++x) plot(image, width, x, yOf(db), grid);
    }
    std::string filters = "null";
    for (int db = -20; db <= 15; db += 5) {
        filters += label(std::to_string(db), 8, yOf(db) - 8, "gray");
    }
    for (int o = 0; o < 6; ++o) {
        Levels pink{};
        if (!measureLevels(pinkNoiseInput(30), octaveBand(centres[o]), pink)) return 0;
        for (size_t s = 0; s < stretches.size(); ++s) {
            Levels band{};
            if (!measureLevels(window(music, stretches[s]), octaveBand(centres[o]), band)) return 0;
            const int x0 = left + 10 + o * groupWidth + static_cast<int>(s) * (barWidth + 2);
            const int y0 = yOf(0), y1 = yOf(band.rmsDb - pink.rmsDb);
            for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y) {
                for (int x = x0; x < x0 + barWidth; ++x) plot(image, width, x, y, colours[s % 6]);
            }
        }
        filters += label(names[o], left + 40 + o * groupWidth, height - 18, "white");
    }
    for (size_t s = 0; s < stretches.size(); ++s) {
        char colour[16];
        std::snprintf(colour, sizeof colour, "0x%02X%02X%02X", colours[s % 6].r, colours[s % 6].g,
                      colours[s % 6].b);
        filters += label(stretches[s].name, width - 90, 24 + 18 * static_cast<int>(s), colour);
    }
    filters += label("dB against pink noise, per octave (Hz)", left + 10, 2, "white");
    return writeImage(image, width, filters, png);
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
    const std::vector<Stretch> stretches = pieceStretches(score);
    if (!convert(input, spectrum + markFilters(marks), dir / "spectrogram.png") ||
        !writeLoudnessCurve(input, width, marks, dir / "loudness.png") ||
        !writePhasePicture(argv[1], stretches, dir / "phase.png") ||
        !writeOctavePicture(argv[1], stretches, dir / "octaves.png")) {
        return 1;
    }
    std::printf("vellmora-music-pictures: spectrogram.png, loudness.png, phase.png and octaves.png "
                "in %s\n", dir.c_str());
    return 0;
}
