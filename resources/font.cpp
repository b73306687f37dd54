#include "resources/font.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>

#include "platform/show_services.h"
#include "resources/textures.h"
#include "resources/data_root.h"

BitmapFont font;

namespace {

struct TextColour {
    float r, g, b;
};
TextColour textColour = {1, 1, 1};

constexpr int spaceAdvance = 12;
constexpr int glyphGap = 2;  // drawn after every glyph, part of its quad

int glyphCount() {
    return (font.atlasWidth / font.cellWidth) * (font.atlasHeight / font.cellHeight);
}

// The glyph index of a character, or -1 when the font has none for it (control codes, codes
// past the last glyph, and bytes 128 to 255, which are negative as signed chars).
int glyphIndex(signed char c) {
    const int index = c - 33;
    return index >= 0 && index < glyphCount() ? index : -1;
}

// One glyph's quad: screen x0..x1 by y0..y1 showing atlas pixels s0..s1 by t0..t1.
void drawGlyphQuad(float x0, float y0, float x1, float y1, float s0, float t0, float s1,
                   float t1) {
    const float sScale = 1.0f / font.atlasWidth;
    const float tScale = 1.0f / font.atlasHeight;
    glTexCoord2f(s0 * sScale, t0 * tScale);
    glVertex2f(x0, y0);
    glTexCoord2f(s1 * sScale, t0 * tScale);
    glVertex2f(x1, y0);
    glTexCoord2f(s1 * sScale, t1 * tScale);
    glVertex2f(x1, y1);
    glTexCoord2f(s0 * sScale, t1 * tScale);
    glVertex2f(x0, y1);
}

// On a picture larger than 640 x 480, screen pixels fall between atlas pixels, and at a cell's
// edge the linear filter would blend in the neighbouring glyph. The outer half atlas pixel of
// the cell is drawn from its edge pixel alone, as a clamp at the cell's border would.
void drawGlyphClamped(float x, float y, float px, float py, float advance, float height) {
    const float xs[4] = {x, x + 0.5f, x + advance - 0.5f, x + advance};
    const float ss[4] = {px + 0.5f, px + 0.5f, px + advance - 0.5f, px + advance - 0.5f};
    const float ys[4] = {y, y + 0.5f, y + height - 0.5f, y + height};
    const float ts[4] = {py + 0.5f, py + 0.5f, py + height - 0.5f, py + height - 0.5f};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            drawGlyphQuad(xs[column], ys[row], xs[column + 1], ys[row + 1], ss[column], ts[row],
                          ss[column + 1], ts[row + 1]);
        }
    }
}

int headerAccepted(const uint16_t header[4]) {
    const uint16_t atlasWidth = header[0], atlasHeight = header[1];
    const uint16_t cellWidth = header[2], cellHeight = header[3];
    return cellWidth >= 1 && cellWidth <= atlasWidth && cellHeight >= 1 &&
           cellHeight <= atlasHeight && atlasWidth % 4 == 0 && atlasWidth <= textureMaxSide &&
           atlasHeight <= textureMaxSide;
}

}  // namespace

int loadFont(const char* path, int slot) {
    std::FILE* file = openDataFile(path);
    if (!file) return 0;

    uint16_t header[4];
    if (std::fread(header, 2, 4, file) != 4 || !headerAccepted(header)) {
        std::fclose(file);
        return 0;
    }
    const size_t atlasBytes = static_cast<size_t>(header[0]) * header[1];
    const size_t count = static_cast<size_t>(header[0] / header[2]) * (header[1] / header[3]);

    unsigned char* atlas = static_cast<unsigned char*>(std::malloc(atlasBytes));
    if (!atlas) {
        std::fclose(file);
        return 0;
    }
    unsigned char* widths = static_cast<unsigned char*>(std::malloc(count));
    if (!widths) {
        std::fclose(file);
        std::free(atlas);
        return 0;
    }
    const bool complete = std::fread(atlas, 1, atlasBytes, file) == atlasBytes &&
                          std::fread(widths, 1, count, file) == count;
    std::fclose(file);
    if (!complete) {
        std::free(widths);
        std::free(atlas);
        return 0;
    }

    std::free(font.glyphWidths);
    font.atlasWidth = header[0];
    font.atlasHeight = header[1];
    font.cellWidth = header[2];
    font.cellHeight = header[3];
    font.atlasPixels = atlas;
    font.glyphWidths = widths;

    createAlphaTexture(slot, font.atlasWidth, font.atlasHeight, font.atlasPixels);
    std::free(font.atlasPixels);
    font.slot = slot;
    font.atlasPixels = nullptr;
    return 1;
}

int textWidth(const char* text) {
    int width = 0;
    for (const char* p = text; *p; ++p) {
        if (*p == ' ') {
            width += spaceAdvance;
        } else if (const int i = glyphIndex(static_cast<signed char>(*p)); i >= 0) {
            width += font.glyphWidths[i] + glyphGap;
        }
    }
    return width;
}

void drawText(float x, float y, const char* text, float alpha) {
    if (!text) return;

    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, textureName(font.slot));
    // The atlas is alpha only: each pixel shows the text colour at alpha x atlas alpha.
    glColor4f(textColour.r, textColour.g, textColour.b, alpha);

    // An integer half width: odd widths start (w - 1) / 2 left of x.
    float penX = x - static_cast<float>(textWidth(text) >> 1);
    const int columns = font.atlasWidth / font.cellWidth;
    const float cellHeight = font.cellHeight;
    int width, height;
    platformPictureSize(&width, &height);
    const bool enlarged = width > pictureWidth;

    for (const char* p = text; *p; ++p) {
        if (*p == ' ') {
            penX += spaceAdvance;
            continue;
        }
        const int i = glyphIndex(static_cast<signed char>(*p));
        if (i < 0) continue;
        const float px = static_cast<float>((i % columns) * font.cellWidth);
        const float py = static_cast<float>((i / columns) * font.cellHeight);
        const float advance = static_cast<float>(font.glyphWidths[i] + glyphGap);
        // The quad is as wide as the advance and samples as many atlas pixels: 1:1 on screen.
        glBegin(GL_QUADS);
        if (enlarged) {
            drawGlyphClamped(penX, y, px, py, advance, cellHeight);
        } else {
            drawGlyphQuad(penX, y, penX + advance, y + cellHeight, px, py, px + advance,
                          py + cellHeight);
        }
        glEnd();
        penX += advance;
    }

    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
}

void setTextColour(float r, float g, float b) { textColour = {r, g, b}; }
