// Writes the fuzzers' starting points into DIR/<reader>: small valid files of each format, and
// command lines for the capture tool. Given a generated data folder as well, slices of its
// music join the MP3 seeds that are made here.
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>

#include "support/test_files.h"
#include "sequencer/show_timeline.h"

namespace {

void writeSeed(const std::filesystem::path& dir, const std::string& name, const Bytes& bytes) {
    std::filesystem::create_directories(dir);
    std::ofstream out(dir / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// A Layer III frame of length bytes: its four header bytes, then zeros (silence).
Bytes mp3Frame(const Bytes& header, size_t length) {
    Bytes frame = header;
    frame.resize(length, 0);
    return frame;
}

void append(Bytes& to, const Bytes& bytes) { to.insert(to.end(), bytes.begin(), bytes.end()); }

// Frames of each kind the parser tells apart, between the tags that may surround them.
void writeMadeMp3Seeds(const std::filesystem::path& dir) {
    // MPEG-1, 192 kbit/s, 44.1 kHz, joint stereo, as LAME encodes the show's music: 626 bytes,
    // 627 with the padding slot. The first is LAME's Info frame: after the 32 bytes of side
    // information, "Info", the flags for all four Xing fields, then LAME's tag with the
    // encoder's delay 576 and padding 792.
    Bytes info = mp3Frame({0xFF, 0xFB, 0xB0, 0x40}, 626);
    std::memcpy(&info[36], "Info", 4);
    info[43] = 0x0F;
    std::memcpy(&info[156], "LAME3.100", 9);
    info[177] = 0x24;
    info[178] = 0x03;
    info[179] = 0x18;
    Bytes lame = info;
    append(lame, mp3Frame({0xFF, 0xFB, 0xB0, 0x40}, 626));
    append(lame, mp3Frame({0xFF, 0xFB, 0xB2, 0x40}, 627));
    // An ID3v1 tag ends the file.
    Bytes id3v1 = {'T', 'A', 'G'};
    id3v1.resize(128, 0);
    append(lame, id3v1);
    writeSeed(dir, "lame-info-frames.mp3", lame);

    // An ID3v2 tag of 20 bytes, then MPEG-2, 64 kbit/s, 22.05 kHz, mono frames of 208 bytes
    // with a CRC, the first a Xing frame without LAME's tag, then an APE tag.
    Bytes tagged = {'I', 'D', '3', 4, 0, 0, 0, 0, 0, 20};
    tagged.resize(30, 0);
    Bytes xing = mp3Frame({0xFF, 0xF2, 0x80, 0xC0}, 208);
    std::memcpy(&xing[4 + 2 + 9], "Xing", 4);
    append(tagged, xing);
    for (int i = 0; i < 2; ++i) append(tagged, mp3Frame({0xFF, 0xF2, 0x80, 0xC0}, 208));
    const char ape[] = "APETAGEX";
    tagged.insert(tagged.end(), ape, ape + 8);
    tagged.resize(tagged.size() + 24, 0);
    writeSeed(dir, "id3-mpeg2-mono-crc.mp3", tagged);

    // The same at 16 kbit/s: frames of 52 bytes. Info frames with the frame count only, whose
    // LAME tag ends one byte before the frame does, and with the byte count too, whose tag
    // would run three bytes past it.
    const Bytes small = {0xFF, 0xF2, 0x20, 0xC0};
    Bytes tight;
    for (unsigned char flags : {1, 3}) {
        Bytes frame = mp3Frame(small, 52);
        std::memcpy(&frame[15], "Info", 4);
        frame[22] = flags;
        std::memcpy(&frame[flags == 1 ? 27 : 31], "LAME", 4);
        append(tight, frame);
    }
    append(tight, mp3Frame(small, 52));
    writeSeed(dir, "short-frames-lame.mp3", tight);
}

// The generated music's first frames (the Info frame with LAME's tag among them), a slice from
// its middle that begins inside a frame, and its end.
void writeMusicSlices(const std::filesystem::path& dir, const std::filesystem::path& music) {
    std::ifstream in(music, std::ios::binary);
    const Bytes whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t slice = 3000;
    if (whole.size() < 2 * slice) {
        std::fprintf(stderr, "%s is too short to slice: only made MP3 seeds\n",
                     music.string().c_str());
        return;
    }
    const auto part = [&](size_t from) {
        return Bytes(whole.begin() + static_cast<std::ptrdiff_t>(from),
                     whole.begin() + static_cast<std::ptrdiff_t>(from + slice));
    };
    writeSeed(dir, "music-start.mp3", part(0));
    writeSeed(dir, "music-middle.mp3", part(whole.size() / 2));
    writeSeed(dir, "music-end.mp3", part(whole.size() - slice));
}

// A command line as the capture fuzzer splits its input: words ending at zero bytes.
Bytes commandLine(std::initializer_list<const char*> words) {
    Bytes line;
    for (const char* word : words) {
        if (!line.empty()) line.push_back(0);
        line.insert(line.end(), word, word + std::strlen(word));
    }
    return line;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s DIR [DATA]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path root = argv[1];

    BitmapFields wide;
    wide.width = 64;
    writeSeed(root / "bitmap", "solid-32x32.bmp", solidBitmap(32, 32, {0, 0, 255}));
    writeSeed(
        root / "bitmap", "pattern-64x32.bmp", bitmapFile(wide, [](int x, int y) {
            return Rgb{static_cast<unsigned char>(x * 4), static_cast<unsigned char>(y * 8), 7};
        }));

    // Rows after a 124-byte info header, and after a colour table, as image editors write them.
    BitmapFields editor;
    editor.infoHeaderSize = 124;
    writeSeed(
        root / "bitmap", "v5-header-32x32.bmp", bitmapFile(editor, [](int x, int y) {
            return Rgb{static_cast<unsigned char>(x * 8), 3, static_cast<unsigned char>(y)};
        }));
    BitmapFields table;
    table.gapBytes = 12;
    writeSeed(root / "bitmap", "colour-table-32x32.bmp",
              bitmapFile(table, [](int, int) { return Rgb{0, 255, 0}; }));

    writeSeed(root / "font", "tiny.sff", fontFile(8, 4, 2, 2, Bytes{0, 1, 0, 0, 1, 0, 0, 0}));
    writeSeed(root / "font", "cells-16x16.sff",
              fontFile(64, 48, 16, 16, Bytes{5, 9, 14, 3, 0, 1, 2, 6, 8, 10, 11, 12}));

    const std::vector<Vec3> corners = {{0, 0, 0}, {1, 0, 0}, {0, 1, -1}};
    writeSeed(root / "model", "triangle.mod",
              modelFile(corners, {{{2, 1, 0}, {0, 0.5f, 1}, {1, 0.5f, 0}}}));
    writeSeed(root / "model", "no-faces.mod", modelFile(corners, {}));

    Bytes ridge(4096);
    for (size_t i = 0; i < ridge.size(); ++i) {
        ridge[i] = static_cast<unsigned char>((i % 64) * 4);
    }
    writeSeed(root / "terrain", "flat.raw", Bytes(4096, 0));
    writeSeed(root / "terrain", "ridge.raw", ridge);

    writeMadeMp3Seeds(root / "mp3");
    if (argc == 3) {
        const std::filesystem::path music = std::filesystem::path(argv[2]) / "music.mp3";
        if (std::filesystem::exists(music)) {
            writeMusicSlices(root / "mp3", music);
        } else {
            std::fprintf(stderr, "no %s: only made MP3 seeds\n", music.string().c_str());
        }
    }

    const std::filesystem::path lines = root / "capture_arguments";
    writeSeed(lines, "frames.args", commandLine({"frames", "out", "--at", "80000,0,3000"}));
    writeSeed(lines, "video.args",
              commandLine({"video", "show.mp4", "--fps=30", "--scale", "2", "--supersample",
                           "2", "--until", "1010", "--force"}));
    writeSeed(lines, "pixels.args", commandLine({"frames", "out", "--at=0", "--pixels", "3"}));
    writeSeed(lines, "bench.args", commandLine({"bench", "--scale", "2", "--json"}));
    writeSeed(lines, "check.args", commandLine({"check", "--step", "100"}));
    // The show's end: a video may run to it, a frame is a moment before it.
    const std::string end = std::to_string(showLengthMs());
    const std::string lastFrame = std::to_string(showLengthMs() - 1);
    writeSeed(lines, "last-frame.args", commandLine({"frames", "out", "--at", lastFrame.c_str()}));
    writeSeed(lines, "frame-at-end.args", commandLine({"frames", "out", "--at", end.c_str()}));
    writeSeed(lines, "video-to-end.args",
              commandLine({"video", "show.mp4", "--until", end.c_str()}));
    return 0;
}
