// Writes the fuzzers' starting points, small valid files of each format, into
// DIR/bitmap, DIR/font, DIR/model and DIR/terrain.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/test_files.h"

namespace {

void writeSeed(const std::filesystem::path& dir, const std::string& name, const Bytes& bytes) {
    std::filesystem::create_directories(dir);
    std::ofstream out(dir / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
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
    return 0;
}
