/*
 * Draws the icon at 48, 128 and 256 pixels, turns each into opaque RGBA bytes and writes it as a
 * PNG under dir/hicolor/<size>x<size>/apps, creating the folders as needed. The first failure
 * returns 0; once all three are written, the Windows icon is built from them.
 */
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "tools/png/png_writer.h"
#include "tools/datagen/generators.h"
#include "tools/datagen/picture.h"
#include "tools/datagen/picture_makers.h"

int writeIcons(const std::string& dir) {
    for (int size : {48, 128, 256}) {
        const Picture icon = makeIconPicture(size);
        // A result whose width is not the size asked for is taken as a failed drawing.
        if (icon.width != size) {
            std::fprintf(stderr, "icons: the %d x %d icon could not be drawn\n", size, size);
            return 0;
        }
        std::vector<unsigned char> rgba;
        rgba.reserve(icon.pixels.size() * 4);
        for (const Colour& c : icon.pixels) {
            // The icons have no transparency: alpha is 255 for every pixel.
            rgba.insert(rgba.end(), {toByte(c.r), toByte(c.g), toByte(c.b), 255});
        }
        const std::string sizeName = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path folder =
            std::filesystem::path(dir) / "hicolor" / sizeName / "apps";
        std::error_code failed;
        // Errors arrive in failed rather than as exceptions and are checked together with the PNG
        // write.
        std::filesystem::create_directories(folder, failed);
        const std::string path = (folder / "vellmora.png").string();
        if (failed || !writePng(path, rgba.data(), size, size)) {
            std::fprintf(stderr, "icons: cannot write %s\n", path.c_str());
            return 0;
        }
    }
    // writeWindowsIcon reads the 256 px PNG, so it must run after the loop has written it.
    return writeWindowsIcon(dir);
}
