// vellmora-datagen DIR [STEP]: writes every data file of the show into DIR, or only those of
// one step (pictures, font, models, heightmap or music) to try a change to it quickly.
// vellmora-datagen --icons DIR: writes the desktop icons into DIR.
// vellmora-datagen --list: names the files of the data folder, one a line, for the scripts
// that package it.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "tools/datagen/generators.h"

int main(int argc, char** argv) {
    if (argc == 3 && !std::strcmp(argv[1], "--icons")) return writeIcons(argv[2]) ? 0 : 1;
    if (argc == 2 && !std::strcmp(argv[1], "--list")) {
        for (const DataFile& file : dataFiles) std::puts(dataFileName(file.path));
        return 0;
    }
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: vellmora-datagen DIR [pictures|font|models|heightmap|music]"
                             " | --icons DIR | --list\n");
        return 2;
    }
    const std::string dir = argv[1];
    const char* only = argc == 3 ? argv[2] : nullptr;
    std::filesystem::create_directories(dir);

    const auto start = std::chrono::steady_clock::now();
    struct Step {
        const char* name;
        int (*write)(const std::string&);
    };
    const Step steps[] = {{"pictures", writePictures}, {"font", writeFontFile},
                          {"models", writeModels},     {"heightmap", writeHeightmap},
                          {"music", writeMusic}};
    int written = 0;
    for (const Step& step : steps) {
        if (only && std::strcmp(only, step.name) != 0) continue;
        ++written;
        const auto stepStart = std::chrono::steady_clock::now();
        if (!step.write(dir)) {
            std::fprintf(stderr, "vellmora-datagen: writing the %s failed\n", step.name);
            return 1;
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - stepStart;
        std::printf("vellmora-datagen: %-9s %6.2f s\n", step.name, took.count());
    }
    if (written == 0) {
        std::fprintf(stderr, "vellmora-datagen: there is no step called %s\n", only);
        return 2;
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("vellmora-datagen: all data in %.2f s\n", took.count());
    return 0;
}
