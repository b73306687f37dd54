#pragma once
// The video's file, checked before any frame is drawn, so that a wrong path costs no render.
#include <string>

// Makes sure path can be written: the folders above it are created; a folder at path, or a file
// when replace is 0, is refused; the partial file beside it, which ffmpeg writes, can be made.
// 1 on success; 0 after one line on standard error that names path.
int prepareOutputFile(const std::string& path, const std::string& partialPath, bool replace);

// The size of a written file, "312 kB", "41.6 MB".
std::string fileSizeText(const std::string& path);
