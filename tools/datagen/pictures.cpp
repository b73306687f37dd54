#include <cstdio>

#include "tools/datagen/generators.h"
#include "tools/datagen/picture_makers.h"

namespace {

struct PictureFile {
    const char* name;
    Picture (*make)();
};

const PictureFile pictureFiles[] = {
    {"intro.bmp",         makeLogoPicture},
    {"quillfen-grup.bmp", makeGroupPicture},
    {"one_ring.bmp",      makeRingPicture},
    {"right.bmp",         makeRightWall},
    {"back.bmp",          makeBackWall},
    {"left.bmp",          makeLeftWall},
    {"front.bmp",         makeFrontWall},
    {"top.bmp",           makeSkyTop},
    {"bottom.bmp",        makeGroundPicture},
    {"rock.bmp",          makeRockPicture},
    {"tree.bmp",          makeTreePicture},
    {"water.bmp",         makeWaterPicture},
};

}  // namespace

int writePictures(const std::string& dir) {
    for (const PictureFile& file : pictureFiles) {
        const Picture picture = file.make();
        if (picture.width == 0) {
            std::fprintf(stderr, "%s could not be made\n", file.name);
            return 0;
        }
        if (!writeBitmapFile(dir + "/" + file.name, picture)) return 0;
    }
    return 1;
}
