/*
 * Builds little-endian byte sequences and writes a finished buffer as a whole file, reporting any
 * failure on stderr.
 */
#include "tools/datagen/file_bytes.h"

#include <cstdio>
#include <cstring>

void putLe(Bytes& out, uint32_t value, int bytes) {
    // Byte i is value shifted right by 8 * i and truncated: 0x4D42 over 2 bytes gives 0x42, then
    // 0x4D.
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

void putFloat(Bytes& out, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    putLe(out, bits, 4);
}

int writeFileBytes(const std::string& path, const Bytes& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::perror(path.c_str());
        return 0;
    }
    // fwrite of zero bytes returns 0, so an empty buffer counts as written.
    const bool written = bytes.empty() || std::fwrite(bytes.data(), bytes.size(), 1, file) == 1;
    // fclose is checked because buffered data may fail only when flushed.
    if (std::fclose(file) != 0 || !written) {
        std::fprintf(stderr, "%s: could not be written\n", path.c_str());
        return 0;
    }
    return 1;
}
