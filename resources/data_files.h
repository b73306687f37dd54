#pragma once
// Every file of the show's data folder, as the show opens it (data/<name>, relative to the data
// root), and the part of the show that loads it. The generator writes exactly these files; the
// tests, the Windows release and the fault matrix take the list from here.

constexpr char introBmp[] = "data/intro.bmp";
constexpr char fontSff[] = "data/font.sff";
constexpr char quillfenGrupBmp[] = "data/quillfen-grup.bmp";
constexpr char oneRingBmp[] = "data/one_ring.bmp";
constexpr char rightBmp[] = "data/right.bmp";
constexpr char leftBmp[] = "data/left.bmp";
constexpr char frontBmp[] = "data/front.bmp";
constexpr char backBmp[] = "data/back.bmp";
constexpr char bottomBmp[] = "data/bottom.bmp";
constexpr char topBmp[] = "data/top.bmp";
constexpr char rockBmp[] = "data/rock.bmp";
constexpr char treeBmp[] = "data/tree.bmp";
constexpr char waterBmp[] = "data/water.bmp";
constexpr char horseMod[] = "data/horse.mod";
constexpr char rock2Mod[] = "data/rock2.mod";
constexpr char rock3Mod[] = "data/rock3.mod";
constexpr char treeMod[] = "data/tree.mod";
constexpr char rohanRaw[] = "data/rohan.raw";
constexpr char musicMp3[] = "data/music.mp3";

struct DataFile {
    const char* path;
    const char* loadedBy;  // the part table's name of the part whose init loads it; the music
                           // is the shell's, which plays it under the whole show
};

constexpr DataFile dataFiles[] = {
    // path           loaded by
    {introBmp,        "intro"},
    {fontSff,         "intro"},
    {quillfenGrupBmp, "orbit"},
    {oneRingBmp,      "orbit"},
    {rightBmp,        "flythrough"},
    {leftBmp,         "flythrough"},
    {frontBmp,        "flythrough"},
    {backBmp,         "flythrough"},
    {bottomBmp,       "flythrough"},
    {topBmp,          "flythrough"},
    {rockBmp,         "flythrough"},
    {treeBmp,         "flythrough"},
    {waterBmp,        "flythrough"},
    {horseMod,        "flythrough"},
    {rock2Mod,        "flythrough"},
    {rock3Mod,        "flythrough"},
    {treeMod,         "flythrough"},
    {rohanRaw,        "flythrough"},
    {musicMp3,        "shell"},
};

// A path's name within the data folder: "intro.bmp" for "data/intro.bmp".
constexpr const char* dataFileName(const char* path) { return path + sizeof "data/" - 1; }
