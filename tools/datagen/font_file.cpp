// font.sff: DejaVu Sans, anti-aliased, one glyph per cell for the codes 33 to 126 in an atlas
// of 16 columns. Each glyph sits at its cell's left edge on one common baseline; its width is
// its advance less the 2-pixel gap the text drawer adds, widened where the ink would be cut.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "tools/datagen/file_bytes.h"
#include "tools/datagen/generators.h"
#include "tools/datagen/typeface.h"

namespace {

constexpr int fontPixelsPerEm = 22;
constexpr int firstCode = 33;
constexpr int lastCode = 126;
constexpr int columns = 16;
constexpr int largestCellHeight = 25;
constexpr int glyphGap = 2;  // the text drawer's gap after every glyph

struct Cell {
    Glyph glyph;
    int inkX;   // where the glyph's mask starts in the cell
    int width;  // the width byte of the file
};

}  // namespace

int writeFontFile(const std::string& dir) {
    TypeFace* face = openTypeFace("DejaVuSans.ttf", fontPixelsPerEm);
    if (!face) return 0;
    std::vector<Cell> cells;
    int above = 0, below = 0, widest = 0;
    for (int code = firstCode; code <= lastCode; ++code) {
        Cell cell;
        if (!renderGlyph(face, static_cast<unsigned>(code), cell.glyph)) {
            closeTypeFace(face);
            return 0;
        }
        // A glyph reaching left of its pen (a negative bearing) is moved right so none of it is
        // lost; the cell then starts at its ink.
        cell.inkX = std::max(0, cell.glyph.left);
        cell.width = std::max(cell.glyph.advance - glyphGap, cell.inkX + cell.glyph.mask.width);
        above = std::max(above, cell.glyph.top);
        below = std::max(below, cell.glyph.mask.height - cell.glyph.top);
        widest = std::max(widest, cell.width);
        cells.push_back(std::move(cell));
    }
    closeTypeFace(face);

    const int cellWidth = widest + glyphGap;
    const int cellHeight = above + below;
    if (cellHeight > largestCellHeight) {
        std::fprintf(stderr, "font: cells of %d pixels are taller than %d\n", cellHeight,
                     largestCellHeight);
        return 0;
    }
    const int rows = (static_cast<int>(cells.size()) + columns - 1) / columns;
    const int atlasWidth = ((columns * cellWidth + 3) / 4) * 4;  // rows uploaded 4-byte aligned
    const int atlasHeight = rows * cellHeight;

    std::vector<unsigned char> atlas(static_cast<size_t>(atlasWidth) * atlasHeight, 0);
    std::vector<unsigned char> widths(static_cast<size_t>(columns) * rows, 0);
    for (size_t i = 0; i < cells.size(); ++i) {
        const Cell& cell = cells[i];
        const int cellX = static_cast<int>(i % columns) * cellWidth + cell.inkX;
        const int cellY = static_cast<int>(i / columns) * cellHeight + above - cell.glyph.top;
        for (int y = 0; y < cell.glyph.mask.height; ++y) {
            for (int x = 0; x < cell.glyph.mask.width; ++x) {
                const float a = cell.glyph.mask.at(x, y);
                atlas[static_cast<size_t>(cellY + y) * atlasWidth + cellX + x] =
                    static_cast<unsigned char>(a * 255.0f + 0.5f);
            }
        }
        widths[i] = static_cast<unsigned char>(cell.width);
    }

    Bytes out;
    putLe(out, static_cast<uint32_t>(atlasWidth), 2);
    putLe(out, static_cast<uint32_t>(atlasHeight), 2);
    putLe(out, static_cast<uint32_t>(cellWidth), 2);
    putLe(out, static_cast<uint32_t>(cellHeight), 2);
    out.insert(out.end(), atlas.begin(), atlas.end());
    out.insert(out.end(), widths.begin(), widths.end());
    return writeFileBytes(dataFileIn(dir, fontSff), out);
}
