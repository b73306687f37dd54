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

    const std::string text(reinterpret_cast<const char*>(data), size);
    fuzzCheck(textWidth(text.c_str()) >= 0);
    drawText(320, 240, text.c_str(), 1);
    return 0;
}
