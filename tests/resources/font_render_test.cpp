// The bitmap font: what loadFont accepts, how text is measured, and what drawText leaves on
// the pixels and in the rendering state.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "resources/font.h"
#include "resources/textures.h"
#include "views/views.h"
#include "support/frame.h"
#include "support/scratch_dir.h"
#include "support/test_files.h"

namespace {

constexpr int fontSlot = 0;
constexpr int faint = 64;  // atlas alpha outside the glyphs, so that whole quads show

// 16 x 16 cells in a 256 x 48 atlas: 48 glyphs, codes 33 to 80. "A" is 10 pixels wide, "B" 8
// and "C" 9; the rest 6. Codes from 81 ("Q") on have no glyph.
Bytes testFont() {
    Bytes widths(48, 6);
    widths['A' - 33] = 10;
    widths['B' - 33] = 8;
    widths['C' - 33] = 9;
    Bytes file = fontFile(256, 48, 16, 16, widths);
    for (size_t i = 8; i < 8 + 256 * 48; ++i) {
        if (file[i] == 0) file[i] = faint;
    }
    return file;
}

class FontTest : public ::testing::Test {
protected:
    void SetUp() override {
        startBlankFrame();
        setView2D();
        setTextColour(1, 1, 1);
        dir.write("data/font.sff", testFont());
        ASSERT_EQ(loadFont("data/font.sff", fontSlot), 1);
    }
    void TearDown() override { deleteTexture(fontSlot); }

    // One row of pixels from x as '#' (glyph ink), '-' (the glyph's quad, outside its ink)
    // and '.' (untouched), for white text at full opacity on black.
    static std::string rowFrom(const Frame& frame, int x, int y, int length) {
        std::string row;
        for (int i = 0; i < length; ++i) {
            const int g = frame.at(x + i, y).g;
            row += g > 200 ? '#' : std::abs(g - faint) <= 2 ? '-' : g == 0 ? '.' : '?';
        }
        return row;
    }

    ScratchDir dir;
};

struct WidthCase {
    const char* text;
    int width;
};

TEST_F(FontTest, WidthCountsGlyphsGapsAndSpaces) {
    const WidthCase cases[] = {
        {"", 0},       {" ", 12},      {"AB", 22},     {"C", 11},
        {"AB AB", 56}, {"AB  AB", 68}, {"A  B", 46},   {"A\x01" "B", 22},
        {"AQB", 22},   {"A\x7f" "B", 22}, {"A\xc3\xa9" "B", 22},
    };
    for (const WidthCase& c : cases) EXPECT_EQ(textWidth(c.text), c.width) << '"' << c.text << '"';
}

struct DrawCase {
    const char* text;
    float x;
    int left;             // the first pixel of the first quad
    const char* pattern;  // the row through the glyphs from left on, as rowFrom writes it
};

TEST_F(FontTest, DrawsCentredOnXAtOneToOne) {
    const DrawCase cases[] = {
        {"AB", 320, 309, "##########--########--"},  // 22 wide: the quads meet at 321
        {"C", 320, 315, "#########--"},              // 11 wide: starts 5 left of x
        {"CA", 320, 309, "#########--##########--"}, // 23 wide: starts 11 left of x
        {"A B", 100, 83, "##########--............########--"},
        {"A\x01" "B", 320, 309, "##########--########--"},      // no glyph: skipped
        {"A\xc3\xa9" "B", 320, 309, "##########--########--"},  // negative as signed chars
        {"AQB", 320, 309, "##########--########--"},            // past the last glyph
    };
    const int top = 100;
    for (const DrawCase& c : cases) {
        glClear(GL_COLOR_BUFFER_BIT);
        drawText(c.x, top, c.text, 1);
        const Frame frame = readFrame();
        const std::string want = std::string("...") + c.pattern + "...";
        EXPECT_EQ(rowFrom(frame, c.left - 3, top + 8, static_cast<int>(want.size())), want)
            << '"' << c.text << "\" at x = " << c.x;
        // 16 rows tall from the top edge at y.
        std::string column;
        for (int y = top - 2; y < top + 18; ++y) column += rowFrom(frame, c.left, y, 1);
        EXPECT_EQ(column, "..################..") << '"' << c.text << "\" first column";
    }
}

// On a picture twice the size each atlas pixel covers 2 x 2 screen pixels, and screen pixels
// fall between atlas pixels. At the edge of a glyph's cell the neighbouring cell must not show:
// "B" has ink in its first column beside the faint end of "A"'s cell, and ink in columns 6 and 7
// of its top row below the faint columns of a 6-wide glyph.
TEST(FontOnALargerPicture, CellEdgesShowNothingOfTheirNeighbours) {
    offscreenClose();
    ASSERT_EQ(offscreenOpen(2), 1);
    ScratchDir dir;
    dir.write("data/font.sff", testFont());
    ASSERT_EQ(loadFont("data/font.sff", fontSlot), 1);
    startBlankFrame();
    setView2D();
    setTextColour(1, 1, 1);
    drawText(105, 100, "B", 1);  // 10 wide: from x = 100 to 110, y = 100 to 116
    std::vector<unsigned char> rgba(1280 * 960 * 4);
    offscreenReadPixels(rgba.data());
    const auto green = [&](int x, int y) {
        return rgba[(static_cast<size_t>(y) * 1280 + x) * 4 + 1];
    };
    for (int y = 200; y < 232; ++y) {
        EXPECT_EQ(green(199, y), 0) << "expected nothing left of the quad, row " << y;
        EXPECT_EQ(green(200, y), 255) << "expected the first column's ink alone, row " << y;
        EXPECT_EQ(green(219, y), faint) << "expected the gap's faint alpha alone, row " << y;
    }
    // Up to where column 7's ink meets the gap inside the cell, which blends as it should.
    for (int x = 200; x < 215; ++x) {
        EXPECT_EQ(green(x, 200), 255) << "expected the top row's ink alone, column " << x;
    }
    deleteTexture(fontSlot);
    offscreenClose();
    ASSERT_EQ(offscreenOpen(), 1);
}

struct ColourCase {
    bool setColour;
    float r, g, b;
    float alpha;
    Pixel ink;  // over the clear colour 0, 0, 200
};

TEST_F(FontTest, TextColourAndOpacityReachThePixels) {
    const ColourCase cases[] = {
        {true, 1, 0.5f, 0, 1, {255, 128, 0}},
        {true, 1, 0.5f, 0, 0.5f, {128, 64, 100}},
        {false, 0, 0, 0, 1, {255, 128, 0}},  // the colour stays until it is set again
        {true, 0, 1, 1, 0.25f, {0, 64, 214}},
        {true, 1, 1, 1, 0, {0, 0, 200}},
    };
    for (const ColourCase& c : cases) {
        glClearColor(0, 0, 200 / 255.0f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        if (c.setColour) setTextColour(c.r, c.g, c.b);
        drawText(320, 100, "A", c.alpha);
        const Pixel got = readFrame().at(320 - 6 + 4, 108);  // inside the ink of "A"
        EXPECT_NEAR(got.r, c.ink.r, 1) << "colour " << c.r << "," << c.g << "," << c.b
                                       << " alpha " << c.alpha;
        EXPECT_NEAR(got.g, c.ink.g, 1) << "alpha " << c.alpha;
        EXPECT_NEAR(got.b, c.ink.b, 1) << "alpha " << c.alpha;
    }
}

GLint intState(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

GLint texEnvMode() {
    GLint mode = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
    return mode;
}

TEST_F(FontTest, LeavesBlendingAndTexturingOffAndReplaceMode) {
    for (const char* text : {"AB", ""}) {
        glEnable(GL_BLEND);
        glEnable(GL_TEXTURE_2D);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        drawText(320, 100, text, 0.5f);
        EXPECT_FALSE(glIsEnabled(GL_BLEND)) << '"' << text << '"';
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D)) << '"' << text << '"';
        EXPECT_EQ(texEnvMode(), GL_REPLACE) << '"' << text << '"';
        EXPECT_EQ(intState(GL_TEXTURE_BINDING_2D), static_cast<GLint>(textureName(fontSlot)));
    }
}

TEST_F(FontTest, NullTextTouchesNothing) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    glColor4f(0.25f, 0.5f, 0.75f, 1);

    drawText(320, 100, nullptr, 1);

    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(intState(GL_BLEND_SRC), GL_ONE);
    EXPECT_EQ(intState(GL_BLEND_DST), GL_ONE);
    EXPECT_EQ(texEnvMode(), GL_DECAL);
    EXPECT_EQ(intState(GL_TEXTURE_BINDING_2D), 0);
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_EQ(colour[0], 0.25f);
    EXPECT_EQ(colour[3], 1.0f);
    EXPECT_EQ(rowFrom(readFrame(), 300, 108, 40), std::string(40, '.'));
    glDisable(GL_BLEND);
}

TEST_F(FontTest, FullAtlasLoadsEveryGlyphWidth) {
    Bytes widths(128);
    for (int i = 0; i < 128; ++i) widths[i] = static_cast<unsigned char>(i % 14);
    const Bytes file = fontFile(256, 128, 16, 16, widths);
    ASSERT_EQ(file.size(), 32904u) << "8 + 32768 + 128 bytes";
    dir.write("data/full.sff", file);
    ASSERT_EQ(loadFont("data/full.sff", fontSlot), 1);
    EXPECT_EQ(font.atlasWidth, 256);
    EXPECT_EQ(font.atlasHeight, 128);
    EXPECT_EQ(font.cellWidth, 16);
    EXPECT_EQ(font.cellHeight, 16);
    EXPECT_EQ(font.atlasPixels, nullptr) << "the atlas is released after the upload";
    for (int i = 0; i < 128; ++i) EXPECT_EQ(font.glyphWidths[i], i % 14) << "glyph " << i;
    for (int c = 33; c < 128; ++c) {
        const char text[] = {static_cast<char>(c), 0};
        EXPECT_EQ(textWidth(text), (c - 33) % 14 + 2) << "code " << c;
    }

    const uint32_t loaded = textureName(fontSlot);
    dir.write("data/short.sff", Bytes(file.begin(), file.end() - 1));
    EXPECT_EQ(loadFont("data/short.sff", fontSlot), 0) << "one byte short";
    EXPECT_EQ(textureName(fontSlot), loaded) << "a failed load made a texture";
    EXPECT_EQ(textWidth("B"), ('B' - 33) % 14 + 2) << "a failed load changed the font";
}

struct FontCase {
    const char* name;
    Bytes file;
};

// A valid file with header field `field` (0 atlas width, 1 atlas height, 2 cell width,
// 3 cell height) overwritten.
Bytes withHeader(Bytes file, int field, uint16_t value) {
    file[2 * field] = value & 255;
    file[2 * field + 1] = value >> 8;
    return file;
}

Bytes cut(Bytes file, size_t size) {
    file.resize(size);
    return file;
}

TEST_F(FontTest, RejectsBrokenFilesAndKeepsTheLoadedFont) {
    const Bytes good = fontFile(32, 16, 8, 8, Bytes(8, 5));
    const FontCase cases[] = {
        {"cell width 0", withHeader(good, 2, 0)},
        {"cell height 0", withHeader(good, 3, 0)},
        {"cell wider than the atlas", withHeader(good, 2, 33)},
        {"cell taller than the atlas", withHeader(good, 3, 17)},
        {"atlas width not a multiple of 4", fontFile(30, 16, 15, 8, Bytes(2, 5))},
        {"atlas wider than the largest side",
         fontFile(textureMaxSide + 4, 1, textureMaxSide + 4, 1, Bytes(1, 5))},
        {"absurd atlas, header only", cut(withHeader(withHeader(good, 0, 65532), 1, 65535), 8)},
        {"empty file", {}},
        {"header cut short", cut(good, 6)},
        {"atlas cut short", cut(good, 8 + 32 * 16 - 1)},
        {"widths cut short", cut(good, good.size() - 1)},
    };
    const uint32_t loaded = textureName(fontSlot);
    for (const FontCase& c : cases) {
        dir.write("data/bad.sff", c.file);
        EXPECT_EQ(loadFont("data/bad.sff", fontSlot), 0) << c.name;
    }
    EXPECT_EQ(loadFont("data/missing.sff", fontSlot), 0) << "missing file";
    EXPECT_EQ(textureName(fontSlot), loaded) << "a failed load made a texture";
    EXPECT_EQ(textWidth("AB"), 22) << "a failed load changed the font";

    dir.write("data/good.sff", good);
    EXPECT_EQ(loadFont("data/good.sff", fontSlot), 1) << "the unbroken file";
}

}  // namespace
