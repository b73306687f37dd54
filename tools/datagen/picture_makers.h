#pragma once
// One maker per picture of the data folder. Each returns the finished picture, or an empty
// one (0 x 0) after printing why it could not be made.
#include "tools/datagen/picture.h"

Picture makeLogoPicture();         // intro.bmp: the lettering on black, 512 x 128 at 1:1
Picture makeIconPicture(int size); // the desktop icon, size x size: the initial in that style
Picture makeGroupPicture();        // quillfen-grup.bmp: dark, tiling background
Picture makeRingPicture();         // one_ring.bmp: pale gold with an engraved inscription
Picture makeRightWall();           // right.bmp, ahead at heading 0
Picture makeBackWall();            // back.bmp, to the right of right.bmp
Picture makeLeftWall();            // left.bmp, behind at heading 0
Picture makeFrontWall();           // front.bmp, closing the panorama into right.bmp
Picture makeSkyTop();              // top.bmp, overhead, meeting the walls' top edges
Picture makeGroundPicture();       // bottom.bmp: earth, grass and stones, tiling
Picture makeRockPicture();         // rock.bmp: granite with lichen, tiling
Picture makeTreePicture();         // tree.bmp: foliage in the top half, bark in the bottom
Picture makeWaterPicture();        // water.bmp: ripples, tiling
