#pragma once
// PNG files of pictures: the capture tool's frames and the generator's icons.
#include <string>

// Writes a width x height picture given as RGBA bytes, top row first, to path as an 8-bit RGB
// PNG (the alpha channel is not part of the picture and is dropped). The bytes depend only on
// the picture. 1 on success, 0 when the file cannot be written.
int writePng(const std::string& path, const unsigned char* rgba, int width, int height);
