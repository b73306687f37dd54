// The flythrough's set-up ending the process when one of its files is missing or short.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flythrough_files.h"
#include "parts/flythrough/flythrough_part.h"
#include "support/scratch_dir.h"
#include "support/test_files.h"

namespace {

struct MissingCase {
    std::vector<std::string> missing;
    const char* named;
    // An empty reason means the loader prints only the path.
    const char* reason;  // only the bitmap loader gives one
};

// Each case leaves out several files, but only the one loaded first may be named, so loading stops
// at its first failure. The cases fix the order: rohan.raw before right.bmp, left.bmp before
// tree.bmp and horse.mod, water.bmp before horse.mod, rock3.mod before tree.mod.
TEST(FlythroughDeathTest, AMissingFileEndsTheProcessBeforeAnyLaterLoad) {
    const MissingCase cases[] = {
        {{"data/rohan.raw", "data/right.bmp"}, "data/rohan.raw", ""},
        {{"data/left.bmp", "data/tree.bmp", "data/horse.mod"}, "data/left.bmp",
         ": No such file or directory"},
        {{"data/water.bmp", "data/horse.mod"}, "data/water.bmp", ": No such file or directory"},
        {{"data/rock3.mod", "data/tree.mod"}, "data/rock3.mod", ""},
        {{"data/tree.mod"}, "data/tree.mod", ""},
    };
    for (const MissingCase& c : cases) {
        ScratchDir dir;
        writeFlythroughFiles(dir, flatHeightmapFile(), c.missing);
        // EXPECT_EXIT runs the set-up in a child process, so its exit(1) does not end the test.
        // The trailing $ requires the message to end the output.
        EXPECT_EXIT(flythroughInit(), ::testing::ExitedWithCode(1),
                    std::string("cannot load ") + c.named + c.reason + "\n$")
            << c.named;
    }
}

TEST(FlythroughDeathTest, AShortHeightmapEndsTheProcess) {
    ScratchDir dir;
    Bytes heightmap = flatHeightmapFile();
    // 4000 bytes falls short of the 64 x 64 = 4096 heights, so the heightmap fails like a missing
    // one, with no reason given.
    heightmap.resize(4000);
    writeFlythroughFiles(dir, heightmap);
    EXPECT_EXIT(flythroughInit(), ::testing::ExitedWithCode(1), "cannot load data/rohan.raw\n$");
}

}  // namespace
