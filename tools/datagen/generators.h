#pragma once
// The writers of every file of the show's data folder. Each writes its files into dir and
// returns 1 on success, 0 after printing what went wrong. Same bytes on every run.
#include <string>

#include "resources/data_files.h"

// Where the data file the show opens as path (one of resources/data_files.h) is written in dir.
inline std::string dataFileIn(const std::string& dir, const char* path) {
    return dir + "/" + dataFileName(path);
}

int writePictures(const std::string& dir);   // the bitmaps
int writeFontFile(const std::string& dir);   // the font
int writeModels(const std::string& dir);     // the four models
int writeHeightmap(const std::string& dir);  // the heightmap
int writeMusic(const std::string& dir);      // the music

// Not data: the desktop icons, the lettering's initial as PNG at 48 x 48, 128 x 128 and
// 256 x 256, in dir/hicolor/<size>/apps/vellmora.png as the icon theme lays them out; and
// dir/vellmora.ico, the Windows executable's icon, at 16, 32, 48 and 256 px.
int writeIcons(const std::string& dir);
// The .ico alone, from the 256 px PNG that writeIcons has already written into dir.
int writeWindowsIcon(const std::string& dir);
