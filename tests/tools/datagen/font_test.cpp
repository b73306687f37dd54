// The generated font: it loads, its cells and widths keep the text drawer's promises, its
// glyphs share one baseline, and every text of the show fits the 640-pixel screen.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "data_files.h"
#include "parts/credits.h"
#include "parts/flythrough/fly_captions.h"
#include "parts/orbit/orbit_captions.h"
#include "resources/font.h"
#include "views/views.h"
#include "support/frame.h"

namespace {

// The file as stored: four 16-bit sizes, the alpha atlas, one width per cell.
struct FontFile {
    // Sizes come from the first eight bytes, two bytes each, low byte first. They stay 0 when the
    // file is shorter than eight bytes, and SetUp's positive-size asserts then stop the test.
    int atlasWidth = 0, atlasHeight = 0, cellWidth = 0, cellHeight = 0;
    // The whole file: an 8-byte header, then atlasWidth * atlasHeight alpha bytes row by row, then
    // one width byte per cell.
    std::vector<unsigned char> bytes;

    int columns() const { return atlasWidth / cellWidth; }
    // Whole cells only, counted row by row. For example, a 256-wide atlas of 16-pixel cells with 6
    // cell rows holds 16 * 6 = 96 cells.
    int cells() const { return columns() * (atlasHeight / cellHeight); }
    unsigned char ink(int glyph, int x, int y) const {
        // For 16 columns, glyph 17 sits in cell column 1 and cell row 1, so cx = cellWidth + x and
        // cy = cellHeight + y. The 8 skips the header.
        const int cx = (glyph % columns()) * cellWidth + x;
        const int cy = (glyph / columns()) * cellHeight + y;
        return bytes[8 + static_cast<size_t>(cy) * atlasWidth + cx];
    }
    // The width table follows the atlas, one unsigned byte per glyph, so a width is 0 to 255
    // pixels.
    int width(int glyph) const { return bytes[8 + static_cast<size_t>(atlasWidth) * atlasHeight + glyph]; }
    // The lowest row of the cell holding ink, -1 for none.
    int lowestInk(int glyph) const {
        // Scanning from the bottom row up makes the first hit the lowest row. Only alpha above 96
        // counts, so faint edge pixels under a letter do not move its baseline.
        for (int y = cellHeight - 1; y >= 0; --y) {
            for (int x = 0; x < cellWidth; ++x) {
                if (ink(glyph, x, y) > 96) return y;
            }
        }
        return -1;
    }
};

FontFile readFontFile() {
    FontFile f;
    std::ifstream in(dataPath("font.sff"), std::ios::binary);
    f.bytes.assign(std::istreambuf_iterator<char>(in), {});
    if (f.bytes.size() < 8) return f;
    // A little-endian 16-bit value at a byte offset.
    const auto u16 = [&](int at) { return f.bytes[at] | f.bytes[at + 1] << 8; };
    f.atlasWidth = u16(0);
    f.atlasHeight = u16(2);
    f.cellWidth = u16(4);
    f.cellHeight = u16(6);
    return f;
}

class DataFont : public ::testing::Test {
protected:
    void SetUp() override {
        file = readFontFile();
        ASSERT_GT(file.cellWidth, 0);
        ASSERT_GT(file.cellHeight, 0);
        // The length must match the header exactly, or ink and width would index the wrong bytes.
        ASSERT_EQ(file.bytes.size(), 8u + static_cast<size_t>(file.atlasWidth) * file.atlasHeight +
                                         file.cells());
        ASSERT_EQ(loadFont(dataPath("font.sff").c_str(), 0), 1);
    }
    FontFile file;
};

TEST_F(DataFont, CellsKeepTheDrawersPromises) {
    EXPECT_EQ(file.atlasWidth % 4, 0);
    EXPECT_GE(file.columns(), 16);
    EXPECT_LE(file.cellHeight, 25);
    // Glyph index is the character code minus 33, so '!' to '~' needs 94 cells and space has none.
    EXPECT_GE(file.cells(), 126 - 33 + 1);
    for (int code = 33; code <= 126; ++code) {
        const int glyph = code - 33;
        const int width = file.width(glyph);
        EXPECT_GT(width, 0) << "character " << code;
        // At least two columns of the cell stay free to the right of the advance width.
        EXPECT_LE(width + 2, file.cellWidth) << "character " << code;
        int inked = 0, outside = 0;
        for (int y = 0; y < file.cellHeight; ++y) {
            for (int x = 0; x < file.cellWidth; ++x) {
                // Any nonzero alpha counts as ink here. This is stricter than lowestInk's
                // threshold, so even faint pixels past the width fail.
                if (file.ink(glyph, x, y) == 0) continue;
                ++inked;
                if (x >= width) ++outside;
            }
        }
        EXPECT_GT(inked, 0) << "character " << code << " has no ink";
        EXPECT_EQ(outside, 0) << "character " << code << " has ink beyond its width";
    }
}

TEST_F(DataFont, GlyphsStandOnOneBaseline) {
    // The lowest inked row of 'H' is the reference baseline for every other glyph.
    const int baseline = file.lowestInk('H' - 33);
    ASSERT_GT(baseline, 0);
    for (const char c : std::string("ABEHILTZabcdehikmnorsx0123456789")) {
        EXPECT_EQ(file.lowestInk(c - 33), baseline) << "character " << c;
    }
    for (const char c : std::string("gjpqy")) {
        // A descender must reach at least three rows below the baseline.
        EXPECT_GT(file.lowestInk(c - 33), baseline + 2) << "character " << c << " descends";
    }
}

TEST_F(DataFont, EveryCreditLineFitsTheScreen) {
    int lines = 0;
    for (const CreditLine& line : creditsTable) {
        // Entries without text are skipped and not counted, and exactly 50 entries with text are
        // expected.
        if (!line.text) continue;
        ++lines;
        EXPECT_LE(textWidth(line.text), 640) << line.text;
    }
    EXPECT_EQ(lines, 50);
}

// Columns of the frame holding any text ink, as (first, last); (-1, -1) for none.
std::pair<int, int> inkColumns(const Frame& frame) {
    // Each column stops at its first bright pixel. first is set once, and last keeps moving right,
    // so the pair spans the outermost inked columns.
    int first = -1, last = -1;
    for (int x = 0; x < pictureWidth; ++x) {
        for (int y = 0; y < pictureHeight; ++y) {
            const Pixel p = frame.at(x, y);
            // A pixel counts as ink when r + g + b exceeds 60.
            if (p.r + p.g + p.b > 60) {
                if (first < 0) first = x;
                last = x;
                break;
            }
        }
    }
    return {first, last};
}

TEST_F(DataFont, EveryCaptionFitsTheScreen) {
    // Each caption at rest, centred, in the middle of its window.
    const uint32_t orbitTimes[] = {4000, 14000, 24000, 34000, 39000, 44000, 49000, 54000};
    const uint32_t flyTimes[] = {4500, 11500, 18500, 25500};
    startBlankFrame();
    setTextColour(1, 1, 1);
    for (int part = 0; part < 2; ++part) {
        // Part 0 uses the 8 orbit times and part 1 the 4 flythrough times; each count matches its
        // array's length.
        const uint32_t* times = part == 0 ? orbitTimes : flyTimes;
        const int count = part == 0 ? 8 : 4;
        for (int i = 0; i < count; ++i) {
            // Clearing to black before each caption keeps earlier text out of this frame's scan.
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            setView2D();
            if (part == 0) drawOrbitCaption(times[i]);
            else drawFlyCaption(times[i]);
            const auto [first, last] = inkColumns(readFrame());
            // At least one blank column must remain on each side. If nothing is inked, first is -1
            // and this fails too.
            EXPECT_GE(first, 1) << (part == 0 ? "orbit" : "flythrough") << " caption at " << times[i];
            EXPECT_LE(last, pictureWidth - 2) << (part == 0 ? "orbit" : "flythrough")
                                                << " caption at " << times[i];
            // Over 100 pixels of span shows a caption was actually drawn; with no ink both ends
            // are -1 and the span is 0.
            EXPECT_GT(last - first, 100) << "expected a drawn caption at " << times[i];
        }
    }
}

}  // namespace
