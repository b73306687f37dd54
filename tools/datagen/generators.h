#pragma once
// The writers of every file of the show's data folder. Each writes its files into dir and
// returns 1 on success, 0 after printing what went wrong. Same bytes on every run.
#include <string>

int writePictures(const std::string& dir);   // the bitmaps
int writeFontFile(const std::string& dir);   // font.sff
int writeModels(const std::string& dir);     // the four .mod files
int writeHeightmap(const std::string& dir);  // rohan.raw
int writeMusic(const std::string& dir);      // music.mp3
