/*
 * Makes each data-folder picture in table order and writes it as a bitmap into dir. It stops at
 * the first picture that fails either step.
 */
#include <cstdio>

#include "tools/datagen/generators.h"
#include "tools/datagen/picture_makers.h"

namespace {

struct PictureFile {
    const char* path;  // as the show opens it
    Picture (*make)();
};

const PictureFile pictureFiles[] = {
    {introBmp,        makeLogoPicture},
    {quillfenGrupBmp, makeGroupPicture},
    {oneRingBmp,      makeRingPicture},
    {rightBmp,        makeRightWall},
    {backBmp,         makeBackWall},
    {leftBmp,         makeLeftWall},
    {frontBmp,        makeFrontWall},
    {topBmp,          makeSkyTop},
    {bottomBmp,       makeGroundPicture},
    {rockBmp,         makeRockPicture},
    {treeBmp,         makeTreePicture},
    {waterBmp,        makeWaterPicture},
};

}  // namespace

int writePictures(const std::string& dir) {
    for (const PictureFile& file : pictureFiles) {
        const Picture picture = file.make();
        // A 0 x 0 picture is how a maker signals failure after printing its own reason; this line
        // adds which file it was.
        if (picture.width == 0) {
            std::fprintf(stderr, "%s could not be made\n", dataFileName(file.path));
            return 0;
        }
        // writeBitmapFile prints its own reason for failing. Files already written are left in
        // place.
        if (!writeBitmapFile(dataFileIn(dir, file.path), picture)) return 0;
    }
    return 1;
}
