#pragma once
// The show's one proportional bitmap font: an 8-bit alpha atlas of equal cells, one glyph per
// cell, and a width per glyph. Character code c >= 33 is glyph c - 33; the space has no glyph
// and advances 12 pixels. Text is drawn in the 2D view (y grows downwards).
//
// Font file, little-endian, no signature:
//   0  u16 atlasWidth (a multiple of 4)   2  u16 atlasHeight
//   4  u16 cellWidth                      6  u16 cellHeight
//   8  atlasWidth x atlasHeight alpha bytes, top row first
//   then one width byte per cell, in cell order (row x columns + column)
#include <cstdint>

struct BitmapFont {
    int32_t slot;
    uint16_t atlasWidth;
    uint16_t atlasHeight;
    uint16_t cellWidth;
    uint16_t cellHeight;
    unsigned char* atlasPixels;  // only while loading
    unsigned char* glyphWidths;  // one per cell; kept until the process ends
};

extern BitmapFont font;

// 1 on success. 0 when the file is missing or shorter than its header promises, when a cell
// side is 0 or larger than the atlas, or when the atlas width is not a multiple of 4 or a side
// exceeds textureMaxSide; nothing is then left allocated and the loaded font stays as it was.
int loadFont(const char* path, int slot);

// Width of text in pixels: 12 per space, glyph width + 2 per other character with a glyph,
// 0 for a character without one. text must not be null.
int textWidth(const char* text);

// Draws text centred on x with its top edge at y, in the text colour at opacity alpha. Leaves
// blending and texturing off and the texture environment at GL_REPLACE. A null text draws
// nothing and touches no state.
void drawText(float x, float y, const char* text, float alpha);

// The colour of every later drawText; initially white.
void setTextColour(float r, float g, float b);
