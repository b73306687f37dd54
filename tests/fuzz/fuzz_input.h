#pragma once
// The loaders read files by path, so each fuzz input is written to a file of its own first:
// one per process, in memory-backed /dev/shm where it exists, removed when the process ends.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

inline const char* writeFuzzInput(const unsigned char* data, size_t size) {
    struct InputFile {
        std::string path;
        InputFile() {
            const std::filesystem::path dir = std::filesystem::exists("/dev/shm")
                                                  ? std::filesystem::path("/dev/shm")
                                                  : std::filesystem::temp_directory_path();
            path = (dir / ("vellmora-fuzz-" + std::to_string(getpid()))).string();
        }
        ~InputFile() { std::remove(path.c_str()); }
    };
    static const InputFile file;
    std::FILE* out = std::fopen(file.path.c_str(), "wb");
    if (!out || std::fwrite(data, 1, size, out) != size || std::fclose(out) != 0) {
        std::perror(file.path.c_str());
        std::abort();
    }
    return file.path.c_str();
}

// A loader that reported success with results that disagree with the input is a finding.
inline void fuzzCheck(bool holds) {
    if (!holds) std::abort();
}
