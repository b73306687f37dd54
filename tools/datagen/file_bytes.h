#pragma once
// Little-endian byte building and whole-file writing for the generator's binary formats.
#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<unsigned char>;

// Appends the low `bytes` bytes of value, least significant first.
void putLe(Bytes& out, uint32_t value, int bytes);

// Appends an IEEE single, little-endian.
void putFloat(Bytes& out, float value);

// Writes bytes as the whole file at path. 1 on success, 0 after printing why not.
int writeFileBytes(const std::string& path, const Bytes& bytes);
