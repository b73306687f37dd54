// loadFont against arbitrary files, then the input itself measured and drawn as text, so that
// glyph lookups meet every byte value. No rendering context is current: the GL calls reach
// the dispatcher's no-op entries and only the file and glyph handling run.
#include <cstring>
#include <string>

#include "fuzz_input.h"
#include "resources/font.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    if (!loadFont(writeFuzzInput(data, size), 0)) return 0;

    const size_t atlasBytes = static_cast<size_t>(font.atlasWidth) * font.atlasHeight;
    const size_t glyphs = static_cast<size_t>(font.atlasWidth / font.cellWidth) *
                          (font.atlasHeight / font.cellHeight);
    fuzzCheck(font.atlasPixels == nullptr && size >= 8 + atlasBytes + glyphs);
    fuzzCheck(std::memcmp(font.glyphWidths, data + 8 + atlasBytes, glyphs) == 0);

    // The width worked out from the input's own bytes, up to its first zero: 12 for a space,
    // the width byte stored for the glyph plus 2 for codes 33 up to 127 that have one, else 0.
    const unsigned char* storedWidths = data + 8 + atlasBytes;
    int width = 0;
    for (size_t i = 0; i < size && data[i] != 0; ++i) {
        const unsigned char c = data[i];
        if (c == ' ') {
            width += 12;
        } else if (c >= 33 && c < 128 && static_cast<size_t>(c - 33) < glyphs) {
            width += storedWidths[c - 33] + 2;
        }
    }
    const std::string text(reinterpret_cast<const char*>(data), size);
    fuzzCheck(textWidth(text.c_str()) == width);
    drawText(320, 240, text.c_str(), 1);
    return 0;
}
