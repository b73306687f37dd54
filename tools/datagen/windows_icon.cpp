// The Windows executable's icon file: a directory of four images, the small ones as 32-bit
// device-independent bitmaps, as every Windows reads them, and the 256 px one as the PNG the
// icon theme already has, as Windows Vista and later read it.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "tools/datagen/file_bytes.h"
#include "tools/datagen/generators.h"
#include "tools/datagen/picture.h"
#include "tools/datagen/picture_makers.h"

namespace {

// An icon image as a bitmap: its header (with the height doubled for the mask that follows),
// the colours bottom row first in blue-green-red-alpha order, then a 1-bit mask of all zeros
// (every pixel opaque), each mask row padded to 32 bits.
Bytes iconBitmap(const Picture& picture) {
    const int size = picture.width;
    Bytes out;
    putLe(out, 40, 4);  // header size
    putLe(out, static_cast<uint32_t>(size), 4);
    putLe(out, static_cast<uint32_t>(size * 2), 4);
    putLe(out, 1, 2);   // planes
    putLe(out, 32, 2);  // bits per pixel
    putLe(out, 0, 4);   // no compression
    const uint32_t maskRowBytes = static_cast<uint32_t>((size + 31) / 32 * 4);
    putLe(out, static_cast<uint32_t>(size * size * 4) + maskRowBytes * size, 4);
    putLe(out, 0, 4);
    putLe(out, 0, 4);
    putLe(out, 0, 4);
    putLe(out, 0, 4);
    for (int y = size - 1; y >= 0; --y) {
        for (int x = 0; x < size; ++x) {
            const Colour& c = picture.at(x, y);
            out.insert(out.end(), {toByte(c.b), toByte(c.g), toByte(c.r), 255});
        }
    }
    out.insert(out.end(), maskRowBytes * size, 0);
    return out;
}

}  // namespace

int writeWindowsIcon(const std::string& dir) {
    std::vector<Bytes> images;
    std::vector<int> sizes;
    for (int size : {16, 32, 48}) {
        const Picture icon = makeIconPicture(size);
        if (icon.width != size) {
            std::fprintf(stderr, "icons: the %d x %d icon could not be drawn\n", size, size);
            return 0;
        }
        images.push_back(iconBitmap(icon));
        sizes.push_back(size);
    }
    const std::filesystem::path png =
        std::filesystem::path(dir) / "hicolor" / "256x256" / "apps" / "vellmora.png";
    std::ifstream in(png, std::ios::binary);
    Bytes pngBytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) pngBytes.clear();
    if (pngBytes.empty()) {
        std::fprintf(stderr, "icons: cannot read %s\n", png.string().c_str());
        return 0;
    }
    images.push_back(pngBytes);
    sizes.push_back(256);

    // The directory: reserved 0, type 1 (icon), the count; then one 16-byte entry per image,
    // whose width and height 0 stand for 256.
    Bytes file;
    putLe(file, 0, 2);
    putLe(file, 1, 2);
    putLe(file, static_cast<uint32_t>(images.size()), 2);
    uint32_t offset = static_cast<uint32_t>(6 + 16 * images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        file.push_back(static_cast<unsigned char>(sizes[i] & 0xFF));
        file.push_back(static_cast<unsigned char>(sizes[i] & 0xFF));
        file.push_back(0);   // no palette
        file.push_back(0);   // reserved
        putLe(file, 1, 2);     // planes
        putLe(file, 32, 2);    // bits per pixel
        putLe(file, static_cast<uint32_t>(images[i].size()), 4);
        putLe(file, offset, 4);
        offset += static_cast<uint32_t>(images[i].size());
    }
    for (const auto& image : images) file.insert(file.end(), image.begin(), image.end());
    return writeFileBytes((std::filesystem::path(dir) / "vellmora.ico").string(), file);
}
